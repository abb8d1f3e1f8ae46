// The build steps' runner against scripted children (shell scripts that
// write exact streams and exit codes), and the texts of a failed step.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <fmt/format.h>

#include "native_mods/build_steps.hpp"
#include "native_mods/step_runner.hpp"
#include "platform/files.hpp"
#include "platform/streams.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::StepFailure;

struct Runner : ::testing::Test {
    support::TempDir dir;
    fs::path log = dir / "native" / "build.log";

    base::expected<void, StepFailure> run(const std::string& script, const native_mods::MessageReader& reader = {}) {
        EXPECT_TRUE(native_mods::reset_build_log(dir.path()));
        auto fd = platform::open_log(log);
        EXPECT_TRUE(fd);
        platform::Command command;
        command.argv = {"/bin/sh", "-c", script};
        command.environment = {{"PATH", "/usr/bin:/bin"}};
        return native_mods::run_logged_process(std::move(command), fd->get(), "Compiling the game", log, reader);
    }
    std::string logged() const { return *platform::read_bytes(log); }
    std::string head(std::string_view label) const {
        return fmt::format("Compiling the game failed (exit code: 101). {}, the whole of it in {}:\n", label, log.string());
    }
};

TEST_F(Runner, TheFailureKeepsTheFirstErrorsAndTheLastTwelveLines) {
    // 20 lines, six of them errors, some look-alikes that are not, one progress bar:
    // the last twelve (9 to 20) are kept, the bar among them.
    auto failed = run(
        "for i in 1 2 3 4 5 6; do echo \"error[E$i]: bad $i\" >&2; done\n"
        "echo erro >&2; echo Error: no >&2; echo ' error: no' >&2\n"
        "printf '    Building [=>  ] 3/9: x\\r\\n' >&2\n"
        "for i in 11 12 13 14 15 16 17 18 19 20; do echo \"line $i\" >&2; done\n"
        "exit 101");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().log_tail,
              " error: no\n    Building [=>  ] 3/9: x\n"
              "line 11\nline 12\nline 13\nline 14\nline 15\nline 16\nline 17\nline 18\nline 19\nline 20");
    EXPECT_EQ(failed.error().message,
              head("Its first errors and the end of its output") +
                  "error[E1]: bad 1\nerror[E2]: bad 2\nerror[E3]: bad 3\nerror[E4]: bad 4\n\u2026\n" +
                  failed.error().log_tail);
    // The log has every line but the progress bar.
    EXPECT_EQ(logged().find("Building ["), std::string::npos);
    EXPECT_NE(logged().find("error[E6]: bad 6\nerro\n"), std::string::npos);
    EXPECT_NE(logged().find("line 20\n"), std::string::npos);

    // The bare word counts as an error line; errors inside the tail are not repeated.
    failed = run("echo error >&2; exit 101");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, head("The end of its output") + "error");

    // Cargo's error printed over its progress bar, on the bar's line, is no error line:
    // the line does not begin with "error", and it is shown once, among the last lines.
    failed = run("printf '    Building [=>  ] 3/9: x\\rerror: could not compile `x`\\n' >&2; exit 101");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message,
              head("The end of its output") + "    Building [=>  ] 3/9: x\rerror: could not compile `x`");
}

// A child that something else reaps (here: SIGCHLD ignored, so the system
// does) leaves nothing to wait for: the step fails with the system's words.
TEST_F(Runner, AChildThatCannotBeWaitedForFailsWithTheSystemsText) {
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &before), 0);
    auto failed = run("echo error: lost >&2; exit 3");
    ::sigaction(SIGCHLD, &before, nullptr);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "No child processes (os error 10)");
    EXPECT_EQ(failed.error().log_tail, "");
}

TEST_F(Runner, SuccessSignalsAndTheSmartAppControlRefusal) {
    // An invalid byte and then a long output: read to the end, the child is not cut off.
    EXPECT_TRUE(run("printf 'bad \\377 byte\\nerror: ignored\\n' >&2; i=0; while [ $i -lt 10000 ]; do echo \"l $i\"; "
                    "i=$((i+1)); done >&2; exit 0"));
    EXPECT_NE(logged().find("bad \uFFFD byte\n"), std::string::npos);
    EXPECT_NE(logged().find("l 9999\n"), std::string::npos);

    auto failed = run("echo gone >&2; kill -9 $$");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message,
              fmt::format("Compiling the game failed (signal 9 (SIGKILL)). The end of its output, the whole of it in "
                          "{}:\ngone",
                          log.string()));

    failed = run("echo 'x: Access denied (os error 4551)' >&2; echo more >&2; exit 1");
    ASSERT_FALSE(failed);
    const auto& message = failed.error().message;
    EXPECT_TRUE(message.starts_with("Windows' Smart App Control is blocking the build (os error 4551)."));
    EXPECT_EQ(message.find("Smart App Control is blocking", 10), std::string::npos);
    EXPECT_NE(message.find(" on.\n\nCompiling the game failed (exit code: 1)."), std::string::npos) << message;
}

TEST_F(Runner, TheMixinsToolsErrorAndTheCompilersReportAreWorded) {
    const std::string object =
        "{\n  \"mod_id\": \"foo\",\n  \"injection_id\": \"bar\",\n  \"code\": \"E12\",\n  \"message\": \"no target\",\n"
        "  \"file\": \"x.rs\"\n}";
    auto failed = run(fmt::format("printf '%s\\n' 'applying' '{}' >&2; exit 101", object));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, head("The end of its output") + "foo (bar): E12: no target (x.rs)");

    // Only the first brace is tried: an earlier one gives the whole tail.
    failed = run(fmt::format("printf '%s\\n' 'fn x() {{' '{}' >&2; exit 101", object));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, head("The end of its output") + failed.error().log_tail);

    // The message reader's culprits and errors come first; its stream is read on its own.
    const native_mods::MessageReader reader = [](platform::FileDescriptor out) {
        platform::LineReader lines(out.get());
        native_mods::CompilerReport report;
        while (auto line = lines.next()) report.errors.push_back(*line + "\n");
        report.culprits = {"b 1.0", "a 2.0", "b 1.0"};
        return report;
    };
    failed = run("echo 'error[E0308]: mismatched types'; echo 'error: could not compile' >&2; exit 101", reader);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message,
              "a 2.0, b 1.0:\nerror[E0308]: mismatched types\n" + head("The end of its output") +
                  "error: could not compile");
    EXPECT_EQ(failed.error().culprits, (std::vector<std::string>{"a 2.0", "b 1.0"}));
}

TEST_F(Runner, EachMixinsRunLeadsItsOutputInTheLogWithItsCommandLine) {
    // Two runs in a row: each program's quoted command line, then its
    // output, in the order they ran.
    ASSERT_TRUE(native_mods::reset_build_log(dir.path()));
    auto fd = platform::open_log(log);
    ASSERT_TRUE(fd);
    for (const char* script : {"printf '%s\\n' 'first \\ \"out\"'; echo first err >&2", "echo second >&2; exit 3"}) {
        platform::Command command;
        command.argv = {"/bin/sh", "-c", script};
        command.environment = {{"PATH", "/usr/bin:/bin"}};
        (void)native_mods::apply_mixins_step(std::move(command), dir.path(), fd->get());
    }
    EXPECT_EQ(logged(),
              "$ \"/bin/sh\" \"-c\" \"printf '%s\\\\n' 'first \\\\ \\\"out\\\"'; echo first err >&2\"\n"
              "first \\ \"out\"\nfirst err\n"
              "$ \"/bin/sh\" \"-c\" \"echo second >&2; exit 3\"\nsecond\n");
}

// The culprits a failure names and heads its text with: sorted bytewise, each once.
TEST(StepTexts, CulpritListIsSortedWithoutRepeats) {
    const struct {
        std::vector<std::string> culprits, listed;
    } cases[] = {
        {{}, {}},
        {{"b 1.0", "a 2.0"}, {"a 2.0", "b 1.0"}},
        {{"b 1.0", "a 2.0", "b 1.0", "a 2.0"}, {"a 2.0", "b 1.0"}},
        // Versions are texts: "a 10" sorts before "a 9"; upper case first.
        {{"a 9", "a 10", "B 1"}, {"B 1", "a 10", "a 9"}},
    };
    for (const auto& c : cases) {
        native_mods::CompilerReport report;
        report.culprits = c.culprits;
        EXPECT_EQ(native_mods::culprit_list(report), c.listed);
        const auto header = native_mods::compile_failure_text(report, "m");
        std::string expected;
        for (std::size_t i = 0; i < c.listed.size(); ++i) expected += (i ? ", " : "") + c.listed[i];
        EXPECT_EQ(header, expected.empty() ? "m" : expected + ":\nm");
    }
}

TEST(StepTexts, CleaningAndExitCodes) {
    EXPECT_EQ(native_mods::clean_tool_output("\x1b[32m   Compiling\x1b[0m serde\r    Building [==> ] 41/230: serde\r  \r"),
              "   Compiling serde");
    EXPECT_EQ(native_mods::clean_tool_output("    Building [=> ] 1/2\r \r"), std::nullopt);
    EXPECT_EQ(native_mods::strip_terminal_escapes("a\x1bXb\x1b[1;31mc"), "aXbc");
    EXPECT_EQ(native_mods::exit_code_text(101), "exit code: 101");
    EXPECT_EQ(native_mods::exit_code_text(0xc0000005u), "exit code: 0xc0000005");
    EXPECT_EQ(native_mods::smart_app_control_message("").substr(native_mods::smart_app_control_message("").size() - 2),
              "\n\n");
}

}  // namespace

namespace {

TEST(StepTexts, CargoOutputKeepsWholeSegmentsWithoutProgressBars) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(native_mods::cargo_output_lines("Building [=> ] 1/2\r   Building [==>] 2/2\r \r\r"), V{});
    EXPECT_EQ(native_mods::cargo_output_lines("  warning: x\nnote: y\r    Building [=] 1/9\rBuilding"),
              (V{"  warning: x\nnote: y", "Building"}));
}

}  // namespace
