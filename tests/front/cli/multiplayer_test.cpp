// `multiplayer` run through the built launcher on the game folder's servers.dat.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "json/reader.hpp"
#include "process.hpp"
#include "server_list/server_list.hpp"
#include "torvane-world/nbt.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the raw bytes, so lists can be compared exactly. A file that can't be opened gives an
// empty string, which a comparison with a list's saved bytes then shows as a difference.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Builds a list entry the way the library does, then adds the `hidden` byte only on request.
nbt::Tag entry(std::string_view name, std::string_view ip, bool hidden = false) {
    nbt::Tag out = server_list::new_server_compound(name, ip);
    if (hidden) (*out.get<nbt::Compound>())[u"hidden"] = std::int8_t{1};
    return out;
}

// Members are initialised in the order they are declared: `dir` has to stay first, because `env`
// and `game` are built from its path. `game` is the same folder that TORVANE_HOME names, so the
// test and the launcher work on one servers.dat.
struct Game {
    cli_test::TempDir dir;
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()}};
    fs::path game = dir / "game";
    // Each call is a new process, so one command sees another's effect only through the files on
    // disk.
    cli_test::Ran run(std::vector<std::string> args) const {
        return cli_test::run_program(cli_test::launcher_path(), args, env);
    }
};

TEST(MultiplayerCommand, ListsAddsAndRemovesAroundHiddenEntries) {
    Game g;
    fs::create_directories(g.game);
    EXPECT_EQ(g.run({"multiplayer"}).out, "No servers in " + (g.game / "servers.dat").string() + "\n");

    nbt::Tag a = entry("A", "a.example");
    (*a.get<nbt::Compound>())[u"icon"] = nbt::java_string_from_text("aGk=");
    // The extra `acceptTextures` byte gives the hidden entry something to lose; the whole-compound
    // comparison after the add would show it dropped.
    nbt::Tag hidden = entry("H", "h.example", true);
    (*hidden.get<nbt::Compound>())[u"acceptTextures"] = std::int8_t{1};
    ASSERT_TRUE(server_list::save_server_list({a, entry("B", "b.example:25570"), hidden}, g.game));
    const std::string before = read(g.game / "servers.dat");

    // The spaces around the address are deliberate: both the message and the saved entry must have
    // them trimmed.
    auto added = g.run({"multiplayer", "add", " c.example ", "--name", "C"});
    ASSERT_EQ(added.exit_code, 0) << added.err;
    EXPECT_EQ(added.out, "Added c.example.\n");
    EXPECT_EQ(read(g.game / "servers.dat_old"), before);
    auto saved = server_list::load_server_list(g.game);
    // Three entries plus one. The new one lands at index 2, after B and before the hidden H, which
    // moves to 3. The assert also guards the indexing below.
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(server_list::entry_text(saved[2], "ip"), "c.example");
    EXPECT_EQ(saved[3], hidden);

    // Numbers count visible entries only, so C is 3 and H gets none.
    EXPECT_EQ(g.run({"multiplayer", "list"}).out, "1. A (a.example)\n2. B (b.example:25570)\n3. C (c.example)\n");
    auto listed = g.run({"--json", "multiplayer"});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    auto items = json::parse(listed.out).value();
    ASSERT_EQ(items.as_array()->size(), 3u);
    EXPECT_EQ(*(*items.as_array())[0].find("address")->as_string(), "a.example");
    // `icon` tells only whether the entry has one, not its data.
    EXPECT_EQ(*(*items.as_array())[0].find("icon")->as_bool(), true);
    EXPECT_EQ(*(*items.as_array())[1].find("icon")->as_bool(), false);

    auto missing = g.run({"multiplayer", "remove", "9"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "error: No server 9 in the list\n");
    // The argument may also be a name, matched here despite its different case.
    auto removed = g.run({"multiplayer", "remove", "b"});
    ASSERT_EQ(removed.exit_code, 0) << removed.err;
    EXPECT_EQ(removed.out, "Removed B (b.example:25570).\n");
    // With B gone, C has moved up from number 3 to 2.
    EXPECT_EQ(g.run({"multiplayer", "remove", "2"}).out, "Removed C (c.example).\n");
    EXPECT_EQ(server_list::load_server_list(g.game).size(), 2u) << "A and the hidden H stay";

    EXPECT_EQ(g.run({"multiplayer", "add", " "}).err, "error: A server needs an address.\n");
}

TEST(MultiplayerCommand, TextsTooLongForTheListAreRefusedBeforeAnythingIsWritten) {
    Game g;
    fs::create_directories(g.game);
    ASSERT_TRUE(server_list::save_server_list({entry("A", "a.example")}, g.game));
    const std::string before = read(g.game / "servers.dat");
    std::string emoji;
    // Each emoji takes 4 bytes in UTF-8 but 6 in the list, as two surrogates of 3 bytes. 10,922 of
    // them would still fit (65,532), so a check on the UTF-8 length would wrongly let this one
    // through.
    for (int i = 0; i < 10923; ++i) emoji += "\U0001F600";  // 43,692 bytes here, 65,538 in the list's encoding
    const std::string address_error = "error: A server's address can't be longer than 65535 bytes.\n";
    const std::string name_error = "error: A server's name can't be longer than 65535 bytes.\n";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // 65,536 is one past the largest length an NBT string's 16-bit prefix can hold.
    const Case cases[] = {
        {{"multiplayer", "add", std::string(65536, 'a')}, address_error},
        {{"multiplayer", "add", emoji}, address_error},
        {{"multiplayer", "add", "b.example", "--name", std::string(65536, 'n')}, name_error},
    };
    for (const auto& c : cases) {
        auto refused = g.run(c.args);
        EXPECT_EQ(refused.exit_code, 1) << c.error;
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.error);
        EXPECT_EQ(read(g.game / "servers.dat"), before) << c.error;
        // A save would have left a backup, as the add in the first test does.
        EXPECT_FALSE(fs::exists(g.game / "servers.dat_old")) << c.error;
    }
    // Exactly at the limit: it must be accepted and read back whole.
    const std::string longest(65535, 'z');
    ASSERT_EQ(g.run({"multiplayer", "add", longest}).exit_code, 0);
    auto saved = server_list::load_server_list(g.game);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(server_list::entry_text(saved[1], "ip"), longest);
}

// A damaged list reads as empty: a remove finds nothing and leaves it; an add
// replaces it, the damaged file kept as servers.dat_old.
TEST(MultiplayerCommand, ADamagedListIsShownEmptyAndTheNextSaveReplacesIt) {
    Game g;
    fs::create_directories(g.game);
    // The length is given because the bytes include NULs, which would otherwise end the string
    // after its first byte.
    const std::string damaged("\x0a\x00\x00\x09", 4);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the launcher starts.
    std::ofstream(g.game / "servers.dat", std::ios::binary) << damaged;
    EXPECT_EQ(g.run({"multiplayer"}).out, "No servers in " + (g.game / "servers.dat").string() + "\n");
    const auto refused = g.run({"multiplayer", "remove", "1"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "error: No server 1 in the list\n");
    EXPECT_EQ(read(g.game / "servers.dat"), damaged);
    EXPECT_FALSE(fs::exists(g.game / "servers.dat_old"));
    const auto added = g.run({"multiplayer", "add", "x.example"});
    EXPECT_EQ(added.exit_code, 0) << added.err;
    const auto saved = server_list::load_server_list(g.game);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(server_list::entry_text(saved[0], "ip"), "x.example");
    EXPECT_EQ(read(g.game / "servers.dat_old"), damaged);
}

}  // namespace
