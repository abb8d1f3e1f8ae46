/*
 * Checks how the player's name is found in the game's text: first on strings alone, then through
 * the file torvane-player.txt in the game root, where a missing or unreadable file gives no name,
 * just as a text without one does.
 */
#include <gtest/gtest.h>

#include "game_log/game_log.hpp"
#include "platform/files.hpp"
#include "startup/startup.hpp"
#include "support/scoped.hpp"

namespace {

// The key is matched in lower case only and must start its line once white space is trimmed, so
// "Name:" and "nickname:" are passed over.
TEST(PlayerName, FirstNameLineDecides) {
    struct Case {
        std::string text;
        std::optional<std::string> name;
    } cases[] = {
        {"name:Alex\n", "Alex"},
        {"  name:   Steve Two  \n", "Steve Two"},
        {"other: 1\r\nname: Win\r\nname: Later\r\n", "Win"},
        {"other: 1\nname: Win\nname: Later\n", "Win"},
        {"name:   \nname: Later\n", std::nullopt},  // an empty first name line wins
        {"Name: Upper\nNAME: x\nname: lower", "lower"},
        {"nickname: x\n", std::nullopt},
        {"", std::nullopt},
        {"name:", std::nullopt},
        {"\n\n  name:\tTabbed\t\n", "Tabbed"},
        {"\u00a0name:\u3000\nname: Later\n", std::nullopt},  // Unicode white space is white space
        {"name:\u00a0Kit\u2003\n", "Kit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game_log::player_name_in(c.text), c.name);
    }
}

TEST(PlayerName, ReadFromTheGameDataRoot) {
    support::TempDir dir;
    const run_context::Folders folders(nullptr, {.launcher_home = std::nullopt, .game_home = dir.path()});
    EXPECT_EQ(startup::read_game_player_name(folders), std::nullopt);
    platform::write_atomically(dir / "torvane-player.txt", "name: Kit\r\n").value();
    EXPECT_EQ(startup::read_game_player_name(folders), "Kit");
    // The byte 0xff occurs nowhere in valid UTF-8, so the whole file is refused and not shortened
    // to "K".
    platform::write_atomically(dir / "torvane-player.txt", "name: K\xff\n").value();
    EXPECT_EQ(startup::read_game_player_name(folders), std::nullopt);  // not UTF-8: unreadable
}

}  // namespace
