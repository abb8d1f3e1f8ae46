// The JSON records, the pretty layout and the progress sinks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "cli/output.hpp"
#include "cli/records.hpp"

namespace {

// EXPECT is used because ASSERT returns without a value and can't stand in a function that returns
// a string. The error is read only when the check fails, and the empty string then makes the
// caller's comparison fail too.
std::string pretty(const auto& record) {
    auto text = cli::json_text(record);
    EXPECT_TRUE(text.has_value()) << text.error().message();
    return text ? *text : "";
}

TEST(Records, JavaGameLeavesOutWhatIsAbsent) {
    cli::JavaGame bare;
    bare.minecraft = "1.21.4";
    EXPECT_EQ(pretty(bare), "{\n  \"minecraft\": \"1.21.4\"\n}");

    cli::JavaGame space = bare;
    // A single space counts as present: the value is neither trimmed nor treated as empty.
    space.jvm_args = " ";
    EXPECT_EQ(pretty(space), "{\n  \"minecraft\": \"1.21.4\",\n  \"jvm_args\": \" \"\n}");

    cli::JavaGame full;
    full.minecraft = "1.20.1";
    full.home = std::filesystem::path("/opt/java");
    full.memory_mb = 4096;
    full.jvm_args = "-XX:+UseG1GC";
    full.loader = cli::Loader{cli::LoaderKind::Neoforge, "21.1.1"};
    // The pair becomes a two-element array, width first, and the pretty layout gives each element
    // its own line.
    full.window = std::pair<std::uint32_t, std::uint32_t>{1280, 720};
    EXPECT_EQ(pretty(full),
              "{\n"
              "  \"minecraft\": \"1.20.1\",\n"
              "  \"home\": \"/opt/java\",\n"
              "  \"memory_mb\": 4096,\n"
              "  \"jvm_args\": \"-XX:+UseG1GC\",\n"
              "  \"loader\": {\n"
              "    \"kind\": \"neoforge\",\n"
              "    \"version\": \"21.1.1\"\n"
              "  },\n"
              "  \"window\": [\n"
              "    1280,\n"
              "    720\n"
              "  ]\n"
              "}");
}

TEST(Records, StatusAlwaysWritesItsExpiry) {
    // Unlike the optional fields of JavaGame, a missing expiry is written as null, so the key can
    // be relied on in both states.
    cli::Status none{cli::SignInState::SignInRequired, std::nullopt, "Sign in again in your browser."};
    EXPECT_EQ(pretty(none),
              "{\n  \"state\": \"sign_in_required\",\n  \"expires_at\": null,\n"
              "  \"message\": \"Sign in again in your browser.\"\n}");
    cli::Status ready{cli::SignInState::Ready, 1766361600, "Ready for online play"};
    // Passing false selects the compact layout, on one line with no spaces between tokens.
    EXPECT_EQ(cli::json_text(ready, false).value(),
              R"({"state":"ready","expires_at":1766361600,"message":"Ready for online play"})");
}

TEST(Records, KeysKeepTheRecordOrder) {
    // skipped, depends and namespaces stay unset to show that empty lists are still written, as
    // [].
    torvane_port_pack::Check check;
    check.mod_id = "sodium";
    check.name = "Sodium";
    check.version = "0.6";
    check.loader = "fabric";
    check.license = "PolyForm";
    check.verdict = cli::Verdict::partly;
    check.summary = "Some of it runs";
    check.ports = {"rendering"};
    check.code.classes = 3;
    // The declared feature order, not the names' order.
    check.code.features = {{torvane_port_pack::FeatureKind::item_behaviour, 1},
                           {torvane_port_pack::FeatureKind::block_entity, 2}};
    check.code.events = {"a"};
    check.code.examples = {{"k", {"v"}}};
    // Feature keys swap the underscore for a hyphen, so item_behaviour becomes item-behaviour.
    // Version kinds further down keep theirs, as in old_beta, so the two spellings can't share one
    // rule.
    EXPECT_EQ(cli::json_text(cli::check_json(check).value(), false).value(),
              R"({"mod_id":"sodium","name":"Sodium","version":"0.6","loader":"fabric","license":"PolyForm",)"
              R"("verdict":"partly","summary":"Some of it runs","ports":["rendering"],"skipped":[],"depends":[],)"
              R"("namespaces":[],"code":{"classes":3,"features":{"item-behaviour":1,"block-entity":2},"events":["a"],)"
              R"("examples":{"k":["v"]}}})");
    EXPECT_EQ(cli::verdict_label(cli::Verdict::no), "Doesn't run");

    cli::Runtime runtime{"/usr/lib/jvm/21", "21.0.5", 21, cli::RuntimeSource::Installed};
    EXPECT_EQ(cli::json_text(runtime, false).value(),
              R"({"home":"/usr/lib/jvm/21","version":"21.0.5","major":21,"source":"installed"})");
    std::vector<cli::Version> versions{{"1.21.4", cli::VersionKind::old_beta, "u", "s", "r"}};
    EXPECT_EQ(cli::json_text(versions, false).value(),
              R"([{"id":"1.21.4","kind":"old_beta","url":"u","sha1":"s","released":"r"}])");
    // An empty list stays on one line even in the pretty layout, which is the default here.
    EXPECT_EQ(cli::json_text(std::vector<cli::Listed>{}).value(), "[]");
    cli::Links links{"d", "s", "w", "o", {}};
    EXPECT_EQ(pretty(links),
              "{\n  \"discord\": \"d\",\n  \"sponsor\": \"s\",\n  \"website\": \"w\",\n"
              "  \"official_server\": \"o\",\n  \"official_server_previous\": []\n}");
}

TEST(Records, APathThatIsNotUnicodeFailsTheConversion) {
    // The byte 0xff can't occur in UTF-8, and JSON text has to be Unicode. The conversion reports
    // an error instead of writing an altered path, through json_text and to_json alike.
    cli::Runtime runtime{std::filesystem::path("/opt/\xff"), "8", 8, cli::RuntimeSource::Mojang};
    auto text = cli::json_text(runtime);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().message(), "path contains invalid UTF-8 characters");
    EXPECT_FALSE(cli::to_json(runtime));
    auto report = cli::pretty_json_text({"/c", 1, 2, 30});
    EXPECT_EQ(report.value(),
              "{\n  \"path\": \"/c\",\n  \"bytes\": 1,\n  \"cleared_bytes\": 2,\n  \"limit_gib\": 30\n}");
}

// Each call rewinds and returns everything written since the file was opened, not just the new
// part, so later expectations repeat earlier text. Reading up to end of file also matters: C
// allows a write straight after a read only when that read hit the end. The int keeps EOF apart
// from the byte 0xff.
std::string drain(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
    return out;
}

TEST(Progress, PercentRedrawsOnlyOnChangeAndEndsItsLine) {
    std::FILE* f = std::tmpfile();
    cli::PercentProgress p("Installing v1", f, true);
    // Five calls give three draws: 0.004 is still 0% and the second 0.5 repeats 50%. Reaching 100%
    // writes the line break, so nothing more is added later.
    for (float x : {0.0f, 0.004f, 0.5f, 0.5f, 1.0f}) p(x);
    EXPECT_EQ(drain(f), "\rInstalling v1   0%\rInstalling v1  50%\rInstalling v1 100%\n");
    std::fclose(f);

    // A line left open ends when the last copy of its reporter goes away.
    f = std::tmpfile();
    {
        cli::PercentProgress almost("x", f, true);
        // Both reporters go away at the end of the block, yet just one line break is expected, so
        // copies must share the state of the line. 0.999 cuts down to 99%, which leaves the line
        // open until then.
        auto copy = almost;
        almost(0.999f);
        EXPECT_EQ(drain(f), "\rx  99%");
    }
    EXPECT_EQ(drain(f), "\rx  99%\n");
    std::fclose(f);

    f = std::tmpfile();
    {
        // Both small values are 0%, so they draw once. finish ends that line, the next value
        // starts a new one, and repeating 100% adds neither a draw nor a second line break.
        cli::PercentPrinter twice("  ", f, true);
        for (float x : {0.004f, 0.009f}) twice(x);
        twice.finish();
        twice(1.0f);
        twice(1.0f);
    }
    EXPECT_EQ(drain(f), "\r     0%\n\r   100%\n");
    std::fclose(f);

    // A leading tab sets a step under the one before it; a control inside stays escaped.
    f = std::tmpfile();
    cli::PercentProgress checking("\tChecking Sodium\x1b", f, true);
    checking(1.0f);
    EXPECT_EQ(drain(f), "\r\tChecking Sodium\\x1b 100%\n");
    std::fclose(f);

    f = std::tmpfile();
    cli::PercentProgress redirected("x", f);  // a file is no terminal
    for (float x : {0.1f, 0.5f, 1.0f}) redirected(x);
    EXPECT_EQ(drain(f), "");
    std::fclose(f);
}

// Thousands of steps, one line: each step's text and percent drawn over the
// last, the rest of a longer one cleared, and one line break at the end.
TEST(Progress, AJobOfManyStepsMovesOnOneLine) {
    std::FILE* f = std::tmpfile();
    {
        auto line = cli::moving_line(f, true);
        line("Copying saves/World/level.dat", 0.25f);
        // The same step at the same percent isn't drawn again: the expected text holds this one
        // once.
        line("Copying saves/World/level.dat", 0.25f);
        line("Copying a\x1b]0;x\a", 0.5f);
        // This step is shorter than the one before, so without the closing \x1b[K the tail of the
        // old text would stay on screen. That sequence is the sink's own, while the escape inside
        // a step's name is printed as visible text.
        line("options.txt", 1.0f);
        // Even a step at 100% leaves the line open, unlike PercentProgress, because more steps may
        // follow. The break comes when line goes out of scope.
        EXPECT_EQ(drain(f).find('\n'), std::string::npos);
    }
    EXPECT_EQ(drain(f), "\rCopying saves/World/level.dat  25%\x1b[K\rCopying a\\x1b]0;x\\x07  50%\x1b[K"
                        "\roptions.txt 100%\x1b[K\n");
    std::fclose(f);

    f = std::tmpfile();
    {
        auto piped = cli::moving_line(f);  // a file is no terminal
        for (int i = 0; i < 3; ++i) piped("Copying x", i / 3.0f);
    }
    EXPECT_EQ(drain(f), "");
    std::fclose(f);
}

TEST(Progress, WholePercentSaturatesAndTreatsNanAsZero) {
    EXPECT_EQ(cli::whole_percent(std::nanf("")), 0);
    EXPECT_EQ(cli::whole_percent(0.999f), 99);
    EXPECT_EQ(cli::whole_percent(-0.015f), -1);
    EXPECT_EQ(cli::whole_percent(1e30f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(cli::whole_percent(-1e30f), std::numeric_limits<std::int32_t>::min());
}

TEST(Output, PrettyLayoutOfValues) {
    testing::internal::CaptureStdout();
    // The raw string leaves the escapes for the JSON parser to decode. On output 0x01 is escaped
    // again, but 0x7f is written as it is, since JSON requires escapes only below 0x20. Keys keep
    // their input order, with s before e.
    json::Value inner = json::parse(R"({"a":{"b":[]},"s":"t\tn\n\u0001\u007f","e":{}})").value();
    cli::print_json(std::move(inner));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "{\n  \"a\": {\n    \"b\": []\n  },\n  \"s\": \"t\\tn\\n\\u0001\x7f\",\n  \"e\": {}\n}\n");
    testing::internal::CaptureStderr();
    cli::print_error_line("It broke.");
    cli::progress_to_stderr("step");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: It broke.\nstep\n");
}

TEST(Output, AResultKeepsItsTabsAndLineBreaksButNoOtherControl) {
    testing::internal::CaptureStdout();
    cli::print_line("notes:\n\tcode\r\x1b[2J");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "notes:\n\tcode\\r\\x1b[2J\n");
}

TEST(Output, ErrorLinesKeepTheMessagesOwnBreaksAndEscapeControls) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"Not found. Looked in:\n  /a (missing)\nTo fix it:", "error: Not found. Looked in:\n  /a (missing)\nTo fix it:\n"},
        {"Two reasons:\n  \u2022 one\n  \u2022 two\x1b", "error: Two reasons:\n  \u2022 one\n  \u2022 two\\x1b\n"},
        {"a\r\tb\u202e\x07", "error: a\\r\\tb\\u202e\\x07\n"},
        // A path put in through the message helper stays on its line.
        {base::display("/tmp/evil\nerror: fake\x1b[2J") + ": gone", "error: /tmp/evil\\nerror: fake\\x1b[2J: gone\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        cli::print_error_line(c.message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown);
    }
}

}  // namespace

TEST(Progress, ToolBuildLinesAndUploadOutcomes) {
    using namespace std::chrono_literals;
    // Minutes are padded with a space and seconds with a zero: 65 s is 1 minute and 5 seconds,
    // shown as " 1:05". Part seconds are dropped, so 1500 ms shows as 0:01.
    EXPECT_EQ(cli::tool_build_progress_line(65s, "Building"), "[ 1:05] Building");
    EXPECT_EQ(cli::tool_build_progress_line(600s, "x"), "[10:00] x");
    EXPECT_EQ(cli::tool_build_progress_line(1500ms, "x"), "[ 0:01] x");
    using K = cli::UploadOutcome::Kind;
    // The two counts appear only for Sent; Nothing and Later print the bare name.
    EXPECT_EQ(cli::upload_outcome_text({K::Sent, 3, 1, ""}), "Sent { items: 3, batches: 1 }");
    EXPECT_EQ(cli::upload_outcome_text({K::Nothing, 0, 0, ""}), "Nothing");
    EXPECT_EQ(cli::upload_outcome_text({K::Later, 0, 0, ""}), "Later");
    EXPECT_EQ(cli::upload_outcome_text({K::Failed, 0, 0, "a \"b\"\\\n\t\x01é"}),
              "Failed(\"a \\\"b\\\"\\\\\\n\\t\\u{1}é\")");
}
