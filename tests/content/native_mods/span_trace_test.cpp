/*
 * Checks how trace_span_to_mod turns a byte range in a patched source file into the "id version"
 * label of the mod that added the code there. The fixture lays out a patched workspace, the
 * unpatched source and a stage record of injections and modules. A test picks a piece of text,
 * turns its position into a JSON span and compares the label that comes back. Code shared with the
 * unpatched file, code claimed by two mods and files that cannot be checked must give no label.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "json/reader.hpp"
#include "native_mods/span_trace.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::ModLabel;

// The stream is a temporary, so it is closed at the end of the statement and the bytes are on disk
// before the next call reads them. An existing file is replaced.
void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string original = "fn tick() { let a = 1; }\nfn shared_helper() {}\n";
// Adds to the original a helper of one mod and a module of another that also holds a helper of the
// first. shared_helper stands in both texts, so a mod's claim on it must not count.
const std::string patched =
    "fn tick() { let a = 1; }\n"
    "fn torvane_fancy_helper_0() { broken(); }\n"
    "mod torvane_other_support { fn torvane_fancy_helper_1() { one(); } pub fn lone() { two(); } }\n"
    "fn shared_helper() {}\n";
const std::string file = "crates/torvane-client/src/game.rs";

class SpanTrace : public ::testing::Test {
protected:
    support::TempDir dir;
    fs::path ws = dir / "stage.new";
    fs::path source = dir / "source";
    std::vector<ModLabel> mods = {{"fancy", "1.0.0"}, {"other", "2.0"}};
    // The third injection claims a helper the unpatched file already has. The fourth claims tick
    // with a number as mod_id, which must not lead to blame or stop the other entries from being
    // used.
    json::Value stage = json::parse(R"({"schema": 6, "injections": [
        {"mod_id": "fancy", "mod_version": "1.0.0", "file": ")" + file + R"(", "helper_source": "fn torvane_fancy_helper_0() { broken(); }"},
        {"mod_id": "fancy", "mod_version": "1.0.0", "file": ")" + file + R"(", "helper_source": "fn torvane_fancy_helper_1() { one(); }"},
        {"mod_id": "other", "mod_version": "2.0", "file": ")" + file + R"(", "helper_source": "fn shared_helper() {}"},
        {"mod_id": 3, "mod_version": "2.0", "file": ")" + file + R"(", "helper_source": "fn tick() {}"}
    ], "modules": [{"mod_id": "other", "mod_version": "2.0", "file": ")" + file + R"(", "name": "torvane_other_support"}]})").value();

    void SetUp() override {
        write(ws / file, patched);
        write(source / file, original);
        // Holds the same bytes as the patched file, so a span into it would fit and a refusal must
        // come from where the file lies.
        write(dir / "outside.rs", patched);
    }
    // The span of the first `needle` in the patched file.
    std::optional<std::string> trace(std::string_view needle, std::string name = file,
                                     const json::Value* manifest = nullptr, std::size_t shrink = 0) {
        // For "one()" the first match is the call inside torvane_fancy_helper_1, and the later
        // match within "lone()" is not reached.
        const std::size_t at = patched.find(needle);
        EXPECT_NE(at, std::string::npos) << needle;
        // The end offset is exclusive: "broken()" starts at byte 55 and ends at 63. A shrink of 1
        // on the needle "b" gives 55 to 55, an empty span inside a helper that would otherwise be
        // blamed.
        json::Value span = json::parse(fmt_span(name, at, at + needle.size() - shrink)).value();
        return native_mods::trace_span_to_mod(ws, source, mods, stage, manifest, span);
    }
    // The name goes into the JSON as it is, so it must not contain quotes or backslashes.
    static std::string fmt_span(const std::string& name, std::size_t start, std::size_t end) {
        return "{\"file_name\": \"" + name + "\", \"byte_start\": " + std::to_string(start) +
               ", \"byte_end\": " + std::to_string(end) + "}";
    }
};

TEST_F(SpanTrace, OnlyCodeOneModAddedIsBlamedOnIt) {
    EXPECT_EQ(trace("broken()"), "fancy 1.0.0");
    EXPECT_EQ(trace("two()"), "other 2.0");  // in the other mod's module
    EXPECT_EQ(trace("let a"), std::nullopt);    // the game's own code
    EXPECT_EQ(trace("shared_helper"), std::nullopt);  // a helper the unpatched file has too
    EXPECT_EQ(trace("one()"), std::nullopt);  // one mod's helper inside another's module: two mods
    // The span must have a length.
    EXPECT_EQ(trace("b", file, nullptr, 1), std::nullopt);

    // Found through the manifest of the crate being compiled.
    const json::Value manifest(std::string_view((ws / "crates/torvane-client/Cargo.toml").string()));
    // The span's name is now relative to the crate, and the folder of the manifest supplies the
    // missing "crates/torvane-client".
    EXPECT_EQ(trace("broken()", "src/game.rs", &manifest), "fancy 1.0.0");

    // A mod that is not in the build is nobody.
    mods = {{"other", "2.0"}};
    EXPECT_EQ(trace("broken()"), std::nullopt);
    // The id alone is not enough: the stage records fancy 1.0.0, and a build with 1.0.1 must not
    // be blamed for it.
    mods = {{"fancy", "1.0.1"}, {"other", "2.0"}};
    EXPECT_EQ(trace("broken()"), std::nullopt);
}

TEST_F(SpanTrace, HelpersDeclaredInsideBodiesAreFunctionsOfTheFile) {
    const std::string body_file = "crates/torvane-client/src/body.rs";
    // Replaces the fixture's record, so these cases depend on body.rs alone. The same record
    // serves all cases, though each patched text contains just one of the additions it lists.
    stage = json::parse(R"({"schema": 6, "injections": [
        {"mod_id": "fancy", "mod_version": "1.0.0", "file": ")" + body_file + R"(", "helper_source": "fn step() { walk(); }"},
        {"mod_id": "fancy", "mod_version": "1.0.0", "file": ")" + body_file + R"(", "helper_source": "fn torvane_fancy_helper_2() { broken2(); }"}
    ], "modules": [{"mod_id": "other", "mod_version": "2.0", "file": ")" + body_file + R"(", "name": "torvane_other_inner"}]})").value();
    struct Case {
        std::string unpatched;
        std::string patched;
        std::string needle;
        std::optional<std::string> blamed;
    };
    const std::vector<Case> cases = {
        // The game has the helper nested in a function: the mod's copy of it is the game's code.
        {"fn run() { fn step() { walk(); } step(); }\n",
         "fn run() { fn step() { walk(); } step(); }\nfn step() { walk(); }\n", "walk()", std::nullopt},
        // Injected into a body only, at any depth.
        {"fn run() { go(); }\n", "fn run() { go(); fn torvane_fancy_helper_2() { broken2(); } }\n", "broken2()",
         "fancy 1.0.0"},
        {"fn run() { go(); }\n",
         "fn run() { if go() { let f = || { fn torvane_fancy_helper_2() { broken2(); } }; } }\n", "broken2()",
         "fancy 1.0.0"},
        {"impl G { fn run() { go(); } }\n",
         "impl G { fn run() { go(); mod torvane_other_inner { pub fn x() { two2(); } } } }\n", "two2()", "other 2.0"},
    };
    for (const auto& c : cases) {
        write(ws / body_file, c.patched);
        write(source / body_file, c.unpatched);
        const std::size_t at = c.patched.rfind(c.needle);  // the last: the copy the mod added
        json::Value span = json::parse(fmt_span(body_file, at, at + c.needle.size())).value();
        EXPECT_EQ(native_mods::trace_span_to_mod(ws, source, mods, stage, nullptr, span), c.blamed) << c.patched;
    }
}

TEST_F(SpanTrace, FilesOutsideTheWorkspaceOrThatDoNotParseBlameNobody) {
    EXPECT_EQ(trace("broken()", "../outside.rs"), std::nullopt);
    EXPECT_EQ(trace("broken()", (dir / "outside.rs").string()), std::nullopt);
    // This sibling's name begins with the workspace's own name, so comparing paths as plain text
    // could take it for a part of the workspace. It has to exist for the system to follow the ".."
    // behind it.
    fs::create_directories(dir / "stage.new2");
    EXPECT_EQ(trace("broken()", "../stage.new2/../outside.rs"), std::nullopt);

    // The broken function is appended, so the offsets of "broken()" stay right and the parse
    // failure is what denies the blame.
    write(ws / file, patched + "fn unclosed( {\n");
    EXPECT_EQ(trace("broken()"), std::nullopt);
    // Restoring the patched text leaves the missing unpatched file as the one reason for the next
    // refusal.
    write(ws / file, patched);
    fs::remove(source / file);
    EXPECT_EQ(trace("broken()"), std::nullopt);
}

}  // namespace
