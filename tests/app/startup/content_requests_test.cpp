// The content and instance jobs' requests as records: each writes the very
// object its job has always read (the tests, the scripted program and the
// MCP server start the jobs by name with hand-written JSON), and a request
// whose field has the wrong type ends its job with why.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "shell_messages/browser_message.hpp"
#include "shell_messages/content_requests.hpp"
#include "shell_messages/job_message.hpp"
#include "support/scoped.hpp"
#include "window_side.hpp"

namespace {

namespace sm = shell_messages;
using namespace std::chrono_literals;

// Each request as the window sends it: the keys, their order and the fields
// left out are those the jobs and the tests that drive them by name read.
TEST(ContentRequests, EachRequestWritesTheObjectItsJobReads) {
    // Pairs a request's job name with the JSON it writes. The name serves only as the label on a
    // failing row; the text is what gets compared. The decay is needed because decltype of the
    // parameter is a const reference, and a static member cannot be named through a reference
    // type.
    const auto wire = [](const auto& request) {
        return std::pair{std::string(std::decay_t<decltype(request)>::job), json::to_string(request)};
    };
    using content::SourceId;
    using installed::Kind;
    // The expected text for the search comes from the same writer the request uses, so the two
    // ContentSearch rows check what stands around the search object (generation, source, instance)
    // and not the keys inside it.
    auto search = content::new_mod_search("ore", Kind::Mod);
    const std::string search_text = json::to_string(search);
    // The list's type is deduced, so every row must be exactly the same pair type; that is why
    // plain literals are wrapped in std::string, while the rows joined with + already are strings.
    // The rows also fix how absence is written: an empty optional drops its key, so ContentSearch
    // without an instance ends at "source", whereas a false flag is still written, as in
    // "everything":false.
    const auto cases = {
        std::pair{wire(sm::ContentSearch{3, search, SourceId::Torvane, std::nullopt}),
                  R"({"generation":3,"search":)" + search_text + R"(,"source":"torvane"})"},
        std::pair{wire(sm::ContentSearch{4, search, SourceId::Modrinth, "s"}),
                  R"({"generation":4,"search":)" + search_text + R"(,"source":"modrinth","instance":"s"})"},
        std::pair{wire(sm::PaletteSearch{2, "map"}), std::string(R"({"generation":2,"query":"map"})")},
        std::pair{wire(sm::ContentInstall{"ore", SourceId::Modrinth, Kind::DataPack, "s", "World", true}),
                  std::string(R"({"project":"ore","source":"modrinth","kind":"data-pack","instance":"s","world":"World",)"
                              R"("everything":true})")},
        std::pair{wire(sm::ContentInstall{"ore", SourceId::Torvane, Kind::Mod, std::nullopt, std::nullopt, false}),
                  std::string(R"({"project":"ore","source":"torvane","kind":"mod","everything":false})")},
        std::pair{wire(sm::ContentUpdateAll{{{"a", SourceId::CurseForge, "A"}}, "s"}),
                  std::string(R"({"items":[{"project":"a","source":"curse-forge","title":"A"}],"instance":"s"})")},
        std::pair{wire(sm::ContentUpdateCheck{}), std::string("{}")},
        std::pair{wire(sm::ContentRevocations{"s"}), std::string(R"({"instance":"s"})")},
        std::pair{wire(sm::ContentAutoUpdate{}), std::string("{}")},
        std::pair{wire(sm::ContentProject{SourceId::Modrinth, Kind::Shader, "p"}),
                  std::string(R"({"source":"modrinth","kind":"shader","project":"p"})")},
        std::pair{wire(sm::ContentFacets{SourceId::Torvane, Kind::Mod}), std::string(R"({"source":"torvane","kind":"mod"})")},
        std::pair{wire(sm::ContentPortChecks{{{SourceId::Modrinth, "a"}}, true, "s"}),
                  std::string(R"({"projects":[{"source":"modrinth","project":"a"}],"everything":true,"instance":"s"})")},
        std::pair{wire(sm::ContentPicture{"https://example.org/a.png", 96}),
                  std::string(R"({"url":"https://example.org/a.png","size":96})")},
        std::pair{wire(sm::ContentProjectIcons{{"a", "b"}}), std::string(R"({"projects":["a","b"]})")},
        std::pair{wire(sm::NativeBuild{std::nullopt, std::nullopt, false, false}),
                  std::string(R"({"allow_version_mismatch":false,"ignore_pins":false})")},
        std::pair{wire(sm::NativeBuild{std::nullopt, "nightly-x", true, true}),
                  std::string(R"({"base":"nightly-x","allow_version_mismatch":true,"ignore_pins":true})")},
        std::pair{wire(sm::PackImport{"/p/Cozy.mrpack"}), std::string(R"({"path":"/p/Cozy.mrpack"})")},
        std::pair{wire(sm::PackPort{"/g/ports/cozy", std::nullopt}), std::string(R"({"folder":"/g/ports/cozy"})")},
        std::pair{wire(sm::PackPort{"/g/ports/cozy", "/j"}), std::string(R"({"folder":"/g/ports/cozy","jars":"/j"})")},
        std::pair{wire(sm::ExportInstance{"pack", "zip", {"W"}, 4}),
                  std::string(R"({"instance":"pack","format":"zip","worlds":["W"],"opening":4})")},
        std::pair{wire(sm::ImportDroppedFiles{{"/a.zip", "/b.mrpack"}}), std::string(R"({"paths":["/a.zip","/b.mrpack"]})")},
        std::pair{wire(sm::TrashInstance{"survival", "Survival"}),
                  std::string(R"({"instance":"survival","name":"Survival"})")},
    };
    // The comparison is on exact text, so a reordered key, an added space or an optional written
    // as null fails the row just as a wrong value does.
    for (const auto& [made, expected] : cases) EXPECT_EQ(made.second, expected) << made.first;

    // What the tests and the scripted program write by hand reads as the window's.
    const auto native = json::from_value<sm::NativeBuild>(json::parse(R"({"instance":"s"})").value()).value();
    // Only the instance is in that object. The flags it leaves out must read as false instead of
    // making the whole request unreadable, or hand-written requests would have to spell out each
    // field.
    EXPECT_EQ(native.instance, "s");
    EXPECT_FALSE(native.allow_version_mismatch);
    // An empty object is the extreme case: it still reads, with the opening number at zero and no
    // worlds.
    const auto exported = json::from_value<sm::ExportInstance>(json::parse("{}").value()).value();
    EXPECT_EQ(exported.opening, 0u);
    EXPECT_TRUE(exported.worlds.empty());
}

using startup_test::Inbox;

// A field of the wrong type ends the job with the job's own failure message,
// which says what did not read, and keeps what the window matches it by.
TEST(ContentRequests, AFieldOfTheWrongTypeEndsTheJobSayingSo) {
    // Declared first so that it is destroyed last: the environment and the folders below hold
    // paths inside it. HOME and the launcher's home both point there, which keeps a job that looks
    // them up away from the real user's files.
    support::TempDir home;
    support::ScopedEnv env{{{"HOME", home.path().string()}, {"TORVANE_LAUNCHER_HOME", (home / "launcher").string()}}};
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    // Only this opening is compared, since the rest of the sentence depends on the field that
    // failed.
    constexpr std::string_view refused = "the window's request does not read: ";
    // One refused request and the way to recognise its failure. The reader gives nothing when the
    // channel, the message type or a number to be handed back is not the expected one, so a single
    // check in the loop covers all of these.
    struct Case {
        std::string_view job;
        std::string_view request;
        // The failure message's sentence, the channel's message read.
        std::function<std::optional<std::string>(const std::string& channel, const std::string& json)> sentence;
    };
    // Turns a reader of decoded job messages into the function a Case holds. The reader is
    // captured by copy, because the returned function outlives this call. A post on another
    // channel, or text that does not decode, yields nothing and so fails the case.
    const auto job_message = [](auto read) {
        return [read](const std::string& channel, const std::string& json) -> std::optional<std::string> {
            if (channel != "job") return std::nullopt;
            auto message = sm::decode(json);
            return message ? read(*message) : std::nullopt;
        };
    };
    // The same wrapping for the content jobs, which answer on the browser's channel in a message
    // family with its own decoder.
    const auto browser_message = [](auto read) {
        return [read](const std::string& channel, const std::string& json) -> std::optional<std::string> {
            if (channel != sm::browser_channel) return std::nullopt;
            auto message = sm::decode_browser(json);
            return message ? read(*message) : std::nullopt;
        };
    };
    // A list may be refused for one element: [1] where world names belong, or a 2 after a good
    // path. The fields beside the bad one stay readable, which lets some cases ask for them back
    // in the failure.
    const Case cases[] = {
        {"export-instance", R"({"instance":"pack","format":"zip","worlds":[1],"opening":4})",
         job_message([](const sm::JobMessage& m) -> std::optional<std::string> {
             const auto* done = std::get_if<sm::InstanceExported>(&m);
             // The request said "opening":4 next to the unreadable worlds, so the failure must
             // carry 4 as well. The null check comes first because get_if gives null for any other
             // message type.
             if (!done || !done->failed || done->opening != 4) return std::nullopt;
             return done->text;
         })},
        {"trash-instance", R"({"instance":3,"name":"Shown"})",
         job_message([](const sm::JobMessage& m) -> std::optional<std::string> {
             const auto* done = std::get_if<sm::InstanceTrashed>(&m);
             // The error is itself optional: a message that reports success gives nothing here,
             // and the case fails at the loop's assertion.
             return done ? done->error : std::nullopt;
         })},
        {"import-dropped-files", R"({"paths":["/a.zip",2]})",
         job_message([](const sm::JobMessage& m) -> std::optional<std::string> {
             const auto* done = std::get_if<sm::DropsEnded>(&m);
             return done ? done->error : std::nullopt;
         })},
        {"native-build", R"({"ignore_pins":"yes"})",
         job_message([](const sm::JobMessage& m) -> std::optional<std::string> {
             const auto* done = std::get_if<sm::NativeDone>(&m);
             return done ? done->error : std::nullopt;
         })},
        {"pack-port", R"({"folder":["x"]})",
         job_message([](const sm::JobMessage& m) -> std::optional<std::string> {
             const auto* done = std::get_if<sm::PackDone>(&m);
             return done ? done->error : std::nullopt;
         })},
        {"content-search", R"({"generation":7,"search":{"offset":0},"source":"Nowhere"})",
         browser_message([](const sm::BrowserMessage& m) -> std::optional<std::string> {
             const auto* done = std::get_if<sm::SearchResults>(&m);
             // The failure has to carry generation 7 from the request; one with another number is
             // treated as no answer.
             return done && done->generation == 7 ? done->error : std::nullopt;
         })},
        {"content-install", R"({"project":"ore","source":"modrinth","everything":"yes"})",
         browser_message([](const sm::BrowserMessage& m) -> std::optional<std::string> {
             const auto* done = std::get_if<sm::InstallDone>(&m);
             // This message holds its sentence in both outcomes, so the flag is checked before the
             // sentence counts as a failure.
             return done && done->failed ? std::optional(done->sentence) : std::nullopt;
         })},
        {"content-project", R"({"source":"modrinth","kind":"mod","project":5})",
         browser_message([](const sm::BrowserMessage& m) -> std::optional<std::string> {
             const auto* done = std::get_if<sm::ProjectVersions>(&m);
             return done ? done->error : std::nullopt;
         })},
    };
    // The window side and the inbox are made anew for each case, so a post from one job cannot be
    // taken for the next one's answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        startup_test::WindowSide window{folders};
        Inbox inbox;
        std::string reply;
        // Starting succeeds even though the request is bad: the job is found by name and started,
        // and the refusal arrives later as a post. The reply is only printed if the start itself
        // fails.
        ASSERT_TRUE(window.start_job(c.job, c.request, Inbox::post, &inbox, reply)) << reply;
        // A loaded machine may take long to start a job's thread.
        const auto [channel, json] = inbox.first(60s).value_or(Inbox::Posted{"", "no answer"});
        // When nothing arrives in time, the substitute post has an empty channel. No reader
        // accepts that, so the assertion below stops the test and prints "no answer".
        const auto sentence = c.sentence(channel, json);
        // This must be an assertion that stops, as the next line dereferences the sentence.
        ASSERT_TRUE(sentence) << channel << " " << json;
        EXPECT_TRUE(sentence->starts_with(refused)) << *sentence;
    }
}

}  // namespace
