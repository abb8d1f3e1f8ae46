// The cosmetics lines of the game's folder: read, rewritten, and the files
// the game finds after a write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files.hpp"
#include "support/scoped.hpp"
#include "torvane-cosmetics/game_files.hpp"

namespace {

namespace fs = std::filesystem;
using torvane_cosmetics::CosmeticsSwitches;
using torvane_cosmetics::OthersShown;

TEST(CosmeticsSwitch, OnlyTheExactOneTurnsTheWardrobeOn) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"1", true}, {"01", false}, {" 1", false}, {"1 ", false}, {"true", false}, {"", false}, {std::nullopt, false},
    };
    for (const auto& [value, on] : cases) {
        support::ScopedEnv env{{"TORVANE_COSMETICS", value}};
        EXPECT_EQ(torvane_cosmetics::cosmetics_enabled(), on) << value.value_or("unset");
    }
}

TEST(CosmeticsSwitches, ReadLineByLineWithTrimmedKeysAndValues) {
    const struct {
        std::string_view text;
        CosmeticsSwitches want;
    } cases[] = {
        {"", {}},
        {"cosmeticsMine:FALSE\n", {}},
        {"cosmeticsMine:  false \r\n", {false, false, std::nullopt}},
        {" cosmeticsMine :false", {false, false, std::nullopt}},
        {"cosmeticsOthers:true\ncosmeticsHideFx:true\n", {true, true, OthersShown::shown}},
        {"cosmeticsOthers:hidden\ncosmeticsOthers:maybe\n", {true, false, OthersShown::hidden}},
        {"cosmeticsOthers:name_tags\ncosmeticsOthers:false\n", {true, false, OthersShown::hidden}},
        {"cosmeticsHideFx:yes\ncosmeticsMine\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(torvane_cosmetics::parse_cosmetics_switches(c.text), c.want) << c.text;
}

TEST(CosmeticsSwitches, WrittenLastKeepingEveryOtherLine) {
    support::TempDir dir;
    const auto game = dir / "game";
    // No file: the defaults, then exactly the two lines.
    EXPECT_EQ(torvane_cosmetics::read_cosmetics_switches(game), CosmeticsSwitches{});
    ASSERT_TRUE(torvane_cosmetics::write_cosmetics_switches({}, game));
    EXPECT_EQ(support::read_file(game / "torvane-extras.txt"), "cosmeticsMine:true\ncosmeticsHideFx:false\n");

    // A foreign line ending in CR LF, a comment, an old auras line and an
    // unfinished mine line.
    ASSERT_TRUE(platform::write_atomically(game / "torvane-extras.txt",
                                           "fov:90\r\n# comment\ncosmeticsAuras:true\ncosmeticsMine:true"));
    ASSERT_TRUE(torvane_cosmetics::write_cosmetics_switches({false, true, OthersShown::shown}, game));
    EXPECT_EQ(support::read_file(game / "torvane-extras.txt"),
              "fov:90\n# comment\ncosmeticsMine:false\ncosmeticsOthers:shown\ncosmeticsHideFx:true\n");

    // The game's settings in a file that is no UTF-8: nothing is written.
    const std::string broken = "cosmeticsMine:false\nname:\xff\xfe\n";
    ASSERT_TRUE(platform::write_atomically(game / "torvane-extras.txt", broken));
    auto refused = torvane_cosmetics::write_cosmetics_switches({}, game);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().message().find("valid UTF-8"), std::string::npos) << refused.error().message();
    EXPECT_EQ(support::read_file(game / "torvane-extras.txt"), broken);

    EXPECT_TRUE(torvane_cosmetics::read_listed_switch(game));
    ASSERT_TRUE(platform::write_atomically(game / "torvane-extras.txt", "a:b\n torvaneListed : false\n"));
    EXPECT_FALSE(torvane_cosmetics::read_listed_switch(game));
    ASSERT_TRUE(platform::write_atomically(game / "torvane-extras.txt", "torvaneListed:no\n"));
    EXPECT_TRUE(torvane_cosmetics::read_listed_switch(game));
}

TEST(FlagFiles, TheKeysLineGoesLastAndLinesWithoutAColonGo) {
    support::TempDir dir;
    const auto game = dir / "a" / "game";
    const struct {
        std::string_view before;
        std::string_view after;
    } cases[] = {
        {"abc:true\njunk\nxyz:false\n", "xyz:false\nabc:false\n"},
        {"  abc  :true\r\nxyz:true", "xyz:true\nabc:false\n"},
        // No UTF-8: the file counts as empty.
        {"xyz:true\n\xff:\xfe\n", "abc:false\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::write_atomically(dir / "seed", c.before));
        fs::create_directories(game);
        fs::rename(dir / "seed", game / "cosmetics-visible.txt");
        ASSERT_TRUE(torvane_cosmetics::write_cosmetics_visible(game, "abc", false));
        EXPECT_EQ(support::read_file(game / "cosmetics-visible.txt"), c.after);
    }
    // A missing folder and file are made.
    ASSERT_TRUE(torvane_cosmetics::write_cosmetics_owned(dir / "new", "abc", true));
    EXPECT_EQ(support::read_file(dir / "new" / "cosmetics-owned.txt"), "abc:true\n");
    // A file that cannot be read (a FIFO here) gives way to the new line alone.
    fs::remove(dir / "new" / "cosmetics-owned.txt");
    ASSERT_EQ(::mkfifo((dir / "new" / "cosmetics-owned.txt").c_str(), 0600), 0);
    ASSERT_TRUE(torvane_cosmetics::write_cosmetics_owned(dir / "new", "xyz", false));
    EXPECT_EQ(support::read_file(dir / "new" / "cosmetics-owned.txt"), "xyz:false\n");
}

TEST(FlagFiles, WhatCantBeReadIsLeftAsItIs) {
    support::TempDir dir;
    // A folder where the file should be: its entries are not replaced by one line.
    fs::create_directories(dir / "cosmetics-owned.txt" / "kept");
    EXPECT_FALSE(torvane_cosmetics::write_cosmetics_owned(dir.path(), "abc", true).has_value());
    EXPECT_TRUE(fs::exists(dir / "cosmetics-owned.txt" / "kept"));
    fs::create_directories(dir / "torvane-extras.txt");
    EXPECT_FALSE(torvane_cosmetics::write_cosmetics_switches({}, dir.path()).has_value());
    EXPECT_EQ(torvane_cosmetics::read_cosmetics_switches(dir.path()), CosmeticsSwitches{});
}

}  // namespace
