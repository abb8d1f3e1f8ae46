// Names that come from outside (a world's name, a pack's name and file list,
// an archive's entries, a file's own name) holding line breaks and terminal
// controls, shown by the built launcher: every one reaches the terminal
// escaped and on its own line, and the JSON output stays JSON with the same
// texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "process.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/zip_writer.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

// A line break that would start a line of its own, and then CR, BEL, ESC
// (a colour and a screen clear) and the C1 control CSI (U+009B).
const std::string hostile = "Evil\nerror: planted\r\x07\x1b[31mred\x1b[2J\u009b2J";
// The zip library refuses entry names with the other C0 controls.
const std::string hostile_entry = "Evil\nerror: planted\r\u009b2J";

void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string level_dat(std::string_view name) {
    nbt::Compound data{{nbt::java_string_from_text("LevelName"), nbt::Tag(nbt::java_string_from_text(name))}};
    nbt::Compound root{{nbt::java_string_from_text("Data"), nbt::Tag(std::move(data))}};
    return world::gzip_deflate(*nbt::nbt_write(nbt::NamedTag{u"", nbt::Tag(std::move(root))}));
}

// What a terminal would act on: any C0 control but the line break, DEL, or a
// C1 control in its UTF-8 form; and a line the planted name would have made.
std::string terminal_fault(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7f) return "control byte " + std::to_string(c);
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9f)
            return "C1 control";
    }
    if (text.starts_with("error: planted") || text.find("\nerror: planted") != std::string::npos)
        return "a line of its own for the planted name";
    return {};
}

struct Roots {
    cli_test::TempDir dir;
    support::FakeHttp modrinth;  // answers nothing it is asked: the pack is classified offline
    std::map<std::string, std::string> env{
        {"HOME", dir.path().string()},
        {"TORVANE_HOME", (dir / "game").string()},
        {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
        {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()},
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", modrinth.url("/")}}).string()}};
    Ran run(const std::vector<std::string>& args) const {
        return cli_test::run_program(cli_test::launcher_path(), args, env);
    }
};

TEST(OutsideNames, ReachTheTerminalEscapedEachOnItsLine) {
    Roots r;
    put(r.dir / "game/saves/evil/level.dat", level_dat(hostile));
    const std::string pack_index = json::to_string(json::Value(json::Object{
        {"formatVersion", 1},
        {"name", hostile},
        {"dependencies", json::Value(json::Object{{"minecraft", "1.21.1"}, {"fabric-loader", "0.16.10"}})},
        {"files", json::Value(json::Array{json::Value(json::Object{
                      {"path", "mods/" + hostile + ".jar"},
                      {"hashes", json::Value(json::Object{{"sha1", "1111111111111111111111111111111111111111"}})}})})}}));
    put(r.dir / "evil.mrpack", support::write_zip({{"modrinth.index.json", pack_index},
                                                   {"overrides/config/" + hostile_entry + ".toml", "a = 1"}}));
    put(r.dir / "shared.zip",
        support::write_zip({{"options.txt", "fov:70"}, {"config/" + hostile_entry + ".toml", "a = 1"}}));
    put(r.dir / (hostile + ".zip"), support::write_zip({{"readme.txt", "no pack here"}}));

    const std::string shown = "Evil\\nerror: planted\\r\\x07\\x1b[31mred\\x1b[2J\\u009b2J";
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string shown;  // the name as it must appear, escaped
    };
    const std::vector<Case> cases{
        {{"worlds"}, 0, shown},
        {{"worlds", "copy", "evil"}, 0, "Copied to Evil_error_ planted___[31mred_[2J_2J (1)"},
        {{"worlds", "datapack-add", "evil", (r.dir / (hostile + ".zip")).string()}, 1, shown},
        {{"modpack", "import", (r.dir / "evil.mrpack").string()}, 0, shown},
        {{"modpack", "list"}, 0, shown},
        // Its copied files show only on a terminal's one moving line: off one, nothing of the entry is printed.
        {{"instance", "import", (r.dir / "shared.zip").string()}, 0, "Made the instance shared"},
    };
    for (const auto& c : cases) {
        const Ran ran = r.run(c.args);
        const std::string said = c.args[0] + " " + c.args[1 % c.args.size()];
        EXPECT_EQ(ran.exit_code, c.exit_code) << said << "\n" << ran.err;
        EXPECT_EQ(terminal_fault(ran.out), "") << said << " printed:\n" << ran.out;
        EXPECT_EQ(terminal_fault(ran.err), "") << said << " printed:\n" << ran.err;
        // Shown, not dropped: the escaped form is there.
        EXPECT_NE((ran.out + ran.err).find(c.shown), std::string::npos) << said << ":\n" << ran.out << ran.err;
    }

    // JSON keeps the texts exactly, and writes the C1 control as an escape.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--json", "worlds"},
                                                 std::vector<std::string>{"--json", "modpack", "list"}}) {
        const Ran ran = r.run(args);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(terminal_fault(ran.out), "") << ran.out;
        EXPECT_NE(ran.out.find("\\u009b"), std::string::npos) << ran.out;
        auto parsed = json::parse(ran.out);
        ASSERT_TRUE(parsed) << ran.out;
        const std::string values = json::to_string(*parsed);
        EXPECT_NE(values.find(json::to_string(json::Value(hostile))), std::string::npos) << values;
    }
}

}  // namespace
