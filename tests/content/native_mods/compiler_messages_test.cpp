// Cargo's JSON messages read while the game compiles: what the log gets, the
// errors kept for the report and the mods they are traced to.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "native_mods/compiler_messages.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

const std::string original = "fn tick() { let a = 1; }\n";
// The layout decides every expected culprit. The first line equals the original, so a span on it
// is in no mod's code. broken() sits in fancy's helper alone, other() in other's module alone, and
// one() in a fancy helper nested inside other's module, so it belongs to both. The tests look
// needles up with find, which takes the first match, so a new needle must not occur earlier in
// this text.
const std::string patched =
    "fn tick() { let a = 1; }\n"
    "fn torvane_fancy_helper_0() { broken(); }\n"
    "mod torvane_other_support { fn torvane_fancy_helper_1() { one(); } fn two() { other(); } }\n";
const std::string file = "crates/torvane-client/src/game.rs";

// The schema is pasted in without quotes, so the caller picks its JSON type: 6 gives a number and
// "6" with its quotes gives a string. The helper sources and the module name repeat the text of
// patched exactly.
std::string stage(std::string_view schema) {
    return fmt::format(R"({{"schema": {0}, "injections": [
        {{"mod_id": "fancy", "mod_version": "1.0.0", "file": "{1}", "helper_source": "fn torvane_fancy_helper_0() {{ broken(); }}"}},
        {{"mod_id": "fancy", "mod_version": "1.0.0", "file": "{1}", "helper_source": "fn torvane_fancy_helper_1() {{ one(); }}"}}],
      "modules": [{{"mod_id": "other", "mod_version": "2.0", "file": "{1}", "name": "torvane_other_support"}}]}})",
                       schema, file);
}

// A compiler message whose primary span covers `needle` in the patched file.
std::string message(std::string_view level, std::string_view rendered, std::string_view needle = "let a") {
    // Offsets are bytes into patched with an exclusive end: "let a" starts at 12 and ends at 17.
    // The rendered text goes into the JSON as it is, so callers write e1\\n to leave a JSON escape
    // there instead of a raw line break, which JSON strings don't allow.
    const auto at = patched.find(needle);
    return fmt::format(
        R"({{"reason":"compiler-message","manifest_path":"x","message":{{"rendered":"{}","message":"short","level":"{}",)"
        R"("spans":[{{"is_primary":false,"file_name":"{}","byte_start":0,"byte_end":2}},)"
        R"({{"is_primary":true,"file_name":"{}","byte_start":{},"byte_end":{}}}]}}}})",
        rendered, level, file, file, at, at + needle.size());
}

// The stage holds the patched file and the source folder the original under the same relative
// path, so the two can be compared.
struct Messages : ::testing::Test {
    support::TempDir dir;
    fs::path ws = dir / "stage";
    fs::path source = dir / "source";
    fs::path log = dir / "build.log";
    std::vector<native_mods::ModLabel> mods = {{"fancy", "1.0.0"}, {"other", "2.0"}};

    void SetUp() override {
        fs::create_directories((ws / file).parent_path());
        fs::create_directories((source / file).parent_path());
        platform::write_atomically(ws / file, patched).value();
        platform::write_atomically(source / file, original).value();
    }
    // Plays the compiler by letting cat print the prepared lines, so they reach the reader through
    // a real child process and descriptor. The log descriptor is a local that outlives the run,
    // because the reader and the process runner both get only its raw number.
    native_mods::CompilerReport read(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        platform::write_atomically(dir / "out.jsonl", text).value();
        auto fd = platform::open_log(log);
        EXPECT_TRUE(fd);
        native_mods::CompilerReport report;
        platform::Command command;
        command.argv = {"/bin/cat", (dir / "out.jsonl").string()};
        auto reader = native_mods::compiler_message_reader(ws, source, mods, fd->get());
        EXPECT_TRUE(native_mods::run_logged_process(std::move(command), fd->get(), "Compiling the game", log,
                                                    [&](platform::FileDescriptor out) {
                                                        // The report is copied out here because the outer
                                                        // call is checked only for success.
                                                        report = reader(std::move(out));
                                                        return report;
                                                    }));
        return report;
    }
};

TEST_F(Messages, TheFirstFourErrorsAreKeptAndEveryMessageLogged) {
    platform::write_atomically(ws / ".torvane-mixins-stage.json", stage("6")).value();
    // Ten lines cover each path. e5 is the fifth error: it misses the report but still reaches the
    // log. The artifact line logs nothing, while a line that isn't JSON is logged as it stands. A
    // message without rendered text falls back to its short one, and one with neither adds
    // nothing.
    auto report = read({message("error", "e1\\n", "broken()"), message("warning", "w\\n"), message("error", "e2\\n"),
                        message("error", "e3\\n", "broken()"), message("error", "e4\\n", "one()"), message("error", "e5\\n"),
                        R"({"reason":"compiler-artifact","target":{}})", "plain build script line",
                        R"({"reason":"compiler-message","message":{"message":"only short","level":"note"}})",
                        R"({"reason":"compiler-message","message":{"level":"note"}})"});
    EXPECT_EQ(report.errors, (std::vector<std::string>{"e1\n", "e2\n", "e3\n", "e4\n"}));
    // broken() twice is one culprit; one() lies in two mods' code: nobody.
    EXPECT_EQ(report.culprits, std::vector<std::string>{"fancy 1.0.0"});
    // The short text gets no line break of its own, so the log ends right after it.
    EXPECT_EQ(*platform::read_text(log), "e1\nw\ne2\ne3\ne4\ne5\nplain build script line\nonly short");
}

// A primary span at each needle, after one secondary span that is never traced.
std::string spanning(std::string_view level, const std::vector<std::string_view>& needles) {
    // other() is seven bytes long. This span comes first in the list, which is why each primary
    // span below can begin with a comma.
    std::string spans = fmt::format(R"({{"is_primary":false,"file_name":"{}","byte_start":{},"byte_end":{}}})", file,
                                    patched.find("other()"), patched.find("other()") + 7);
    for (auto needle : needles) {
        const auto at = patched.find(needle);
        spans += fmt::format(R"(,{{"is_primary":true,"file_name":"{}","byte_start":{},"byte_end":{}}})", file, at,
                             at + needle.size());
    }
    return fmt::format(
        R"({{"reason":"compiler-message","manifest_path":"x","message":{{"rendered":"r\n","level":"{}","spans":[{}]}}}})",
        level, spans);
}

TEST_F(Messages, EveryPrimarySpanOfAnErrorIsTracedAndNothingElse) {
    platform::write_atomically(ws / ".torvane-mixins-stage.json", stage("6")).value();
    struct Case {
        std::string line;
        std::vector<std::string> culprits;
    };
    // The third case names other() twice and still expects one entry for other. The expected order
    // is that of the patched text, where broken() comes before other(), not that of the spans.
    const std::vector<Case> cases = {
        // A primary span in no mod's code blames nobody, and hides no later one.
        {spanning("error", {"let a", "broken()"}), {"fancy 1.0.0"}},
        // Two primary spans in two mods' code blame both, in text order.
        {spanning("error", {"other()", "broken()"}), {"fancy 1.0.0", "other 2.0"}},
        {spanning("error", {"other()", "broken()", "other()"}), {"fancy 1.0.0", "other 2.0"}},
        // A secondary span in other's code blames nobody.
        {spanning("error", {"let a"}), {}},
        // Warnings don't break the build: nobody is blamed for one.
        {spanning("warning", {"broken()", "other()"}), {}},
    };
    // Each read rewrites the message file, so no case sees the lines of another, while the stage
    // file written above serves them all.
    for (const auto& c : cases) EXPECT_EQ(read({c.line}).culprits, c.culprits) << c.line;
}

TEST_F(Messages, AForeignStageFileOnlyStopsTheTracing) {
    // The second value has the right digit but is a string, so the schema must match in type as
    // well as in value.
    for (const char* schema : {"5", "\"6\""}) {
        platform::write_atomically(ws / ".torvane-mixins-stage.json", stage(schema)).value();
        auto report = read({message("error", "e1\\n", "broken()")});
        // The same span at broken() blames fancy under schema 6, so an empty culprit list here
        // comes from the schema alone. The error itself must still be kept.
        EXPECT_EQ(report.errors, std::vector<std::string>{"e1\n"}) << schema;
        EXPECT_TRUE(report.culprits.empty()) << schema;
    }
}

}  // namespace
