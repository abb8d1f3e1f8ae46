// Worlds read from level.dat, their copy names, copies that leave links and
// session.lock behind, and backups in their fixed entry order.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "support/process.hpp"
#include "support/scoped.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"
#include "worlds/worlds.hpp"

namespace {

namespace fs = std::filesystem;
using nbt::Compound;
using nbt::Tag;

// The stream is a temporary, so the file is flushed and closed by the end of the statement and the
// next step can read it.
void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
nbt::JavaString j(std::string_view text) { return nbt::java_string_from_text(text); }
// Wraps the given fields in the Data compound of a level.dat. The function returns void because
// ASSERT_TRUE needs that; a failed assertion leaves this helper but not the test that called it.
void level_dat(const fs::path& world, Compound data, bool gzip = true) {
    Compound root;
    root[j("Data")] = Tag(std::move(data));
    auto bytes = nbt::nbt_write(nbt::NamedTag{u"", Tag(std::move(root))});
    ASSERT_TRUE(bytes);
    put(world / "level.dat", gzip ? world::gzip_deflate(*bytes) : *bytes);
}

TEST(WorldRows, ModeNameAndVersionFromLevelDat) {
    support::TempDir dir;
    struct Case {
        const char* folder;
        Compound data;
        const char* mode;
        const char* name;
    };
    Compound hardcore_settings;
    hardcore_settings[j("hardcore")] = Tag(std::int8_t{1});
    // A hardcore flag, at the top or inside difficulty_settings, wins over GameType. GameType
    // counts as a byte, int or long but not as a short: c holds 1 as a short and comes out as
    // Survival, as does the unknown -1 in f. A blank LevelName gives way to the folder name, while
    // the spaces around Castle are kept.
    const Case cases[] = {
        {"a", {{j("GameType"), Tag(std::int32_t{1})}, {j("difficulty_settings"), Tag(hardcore_settings)}}, "Hardcore", "a"},
        {"b", {{j("hardcore"), Tag(std::int8_t{1})}, {j("LevelName"), Tag(j("   "))}}, "Hardcore", "b"},
        {"c", {{j("GameType"), Tag(std::int16_t{1})}, {j("LevelName"), Tag(j(" Castle "))}}, "Survival", " Castle "},
        {"d", {{j("GameType"), Tag(std::int64_t{3})}}, "Spectator", "d"},
        {"e", {{j("GameType"), Tag(std::int8_t{2})}}, "Adventure", "e"},
        {"f", {{j("GameType"), Tag(std::int32_t{-1})}}, "Survival", "f"},
    };
    for (const auto& c : cases) {
        level_dat(dir / c.folder, c.data, c.folder[0] != 'c');  // c's level.dat is plain NBT
        auto row = worlds::read_world_row(dir / c.folder);
        ASSERT_TRUE(row) << c.folder;
        EXPECT_EQ(row->mode, c.mode) << c.folder;
        EXPECT_EQ(row->name, c.name) << c.folder;
        // None of the cases stores a version, so the row must leave it unset.
        EXPECT_EQ(row->version, std::nullopt);
    }
    // An unreadable level.dat still makes a row, with the folder as its name and the default mode.
    // A folder without the file makes none.
    put(dir / "junk" / "level.dat", "not nbt");
    auto junk = worlds::read_world_row(dir / "junk");
    ASSERT_TRUE(junk);
    EXPECT_EQ(junk->name, "junk");
    EXPECT_EQ(junk->mode, "Survival");
    fs::create_directories(dir / "empty");
    EXPECT_FALSE(worlds::read_world_row(dir / "empty"));
}

TEST(WorldRows, ListIsNewestFirstAndFindPrefersTheFolder) {
    support::TempDir dir;
    const fs::path saves = dir / "saves";
    // Both worlds carry the same LevelName, so the order has to come from LastPlayed and a search
    // by name is ambiguous.
    level_dat(saves / "Old", {{j("LevelName"), Tag(j("My World"))}, {j("LastPlayed"), Tag(std::int64_t{1000})}});
    level_dat(saves / "My World (1)", {{j("LevelName"), Tag(j("My World"))}, {j("LastPlayed"), Tag(std::int64_t{5000})}});
    put(saves / "stray.txt", "x");
    auto rows = worlds::list_worlds(dir.path());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].folder, "My World (1)");
    // The level name matches whatever its case, and of the two worlds the more recently played one
    // is found.
    EXPECT_EQ(worlds::find_world(dir.path(), "my world")->folder, "My World (1)");
    // A folder name is tried first, which is how the older of the two can still be picked.
    EXPECT_EQ(worlds::find_world(dir.path(), "Old")->folder, "Old");
    EXPECT_FALSE(worlds::find_world(dir.path(), "my world (1)"));  // folders match exactly
    EXPECT_EQ(worlds::find_world(dir.path(), "Nope").error().message(), "No world Nope in " + saves.string());
}

TEST(ServerWorlds, SavesWithALevelNewestFirstEqualTimesInListingOrder) {
    support::TempDir dir;
    const fs::path game = dir / "game";
    // A missing saves folder is an empty list, not an error.
    EXPECT_TRUE(worlds::list_game_worlds(game).empty());
    // Here the mere presence of level.dat counts, so an empty file is enough. A folder of that
    // name further down does not count.
    put(game / "saves/old/level.dat", "");
    put(game / "saves/new/level.dat", "");
    fs::create_directories(game / "saves/none");
    fs::create_directories(game / "saves/folder/level.dat");
    // Moved back an hour so that the order does not hang on two files being written within the
    // same clock tick.
    fs::last_write_time(game / "saves/old/level.dat", fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto found = worlds::list_game_worlds(game);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "new");
    EXPECT_EQ(found[1], (worlds::GameWorld{"old", game / "saves/old"}));

    // Equal times keep the listing's order; a linked level.dat counts, a
    // linked world and a copy still being staged do not.
    const fs::path saves = dir / "other/saves";
    for (const char* name : {"a", "b", "c", "d", ".torvane-staging-x1"}) put(saves / name / "level.dat", "");
    fs::create_directories(saves / "linked");
    fs::create_symlink(saves / "a/level.dat", saves / "linked/level.dat");
    fs::create_directory_symlink(saves / "b", saves / "elsewhere");
    put(saves / "plain-file", "");
    // The files were written one after another, so a's time is copied to the others. The linked
    // level.dat points at a's file and so shares its time.
    const auto stamp = fs::last_write_time(saves / "a/level.dat");
    for (const char* name : {"b", "c", "d"}) fs::last_write_time(saves / name / "level.dat", stamp);
    const auto choices = worlds::server_world_choices(saves);
    // The five are a, b, c, d and linked.
    ASSERT_EQ(choices.size(), 5u);
    // The order in which a file system lists a folder is not fixed, so the expected order is taken
    // from server_world_choices instead of being written out.
    std::vector<worlds::GameWorld> in_listing_order;
    for (const auto& choice : choices) {
        EXPECT_NE(choice.name, "elsewhere");
        EXPECT_FALSE(choice.name.starts_with(".torvane-staging-"));
        in_listing_order.push_back({choice.name, choice.folder});
    }
    EXPECT_EQ(worlds::list_game_worlds(dir / "other"), in_listing_order);
    EXPECT_TRUE(worlds::server_world_choices(dir / "missing").empty());
}

TEST(WorldNames, CleanedNumberedAndFree) {
    support::TempDir dir;
    fs::create_directories(dir / "Castle (1)");
    struct Case {
        const char* base;
        const char* suffix;
        std::uint32_t first;
        const char* name;
    };
    // Castle starts at number 1, finds Castle (1) taken and gets 2. A first number of 0 tries the
    // name without a number. Forbidden and control characters become one underscore each, the
    // two-byte control included; blanks and dots go from the ends, and World stands in when
    // nothing remains.
    const Case cases[] = {
        {"Castle", "", 1, "Castle (2)"},
        {"a/b:c?", "", 1, "a_b_c_ (1)"},
        {" . . ", "", 1, "World (1)"},
        {"x\x01y\xc2\x85", ".zip", 0, "x_y_.zip"},
        {"..Hidden. ", "", 1, "Hidden (1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(worlds::unique_child_name(dir.path(), c.base, c.suffix, c.first), c.name) << c.base;
}

// A world whose folder, New World, differs from its level name, Castle, so that the tests can tell
// which of the two was used. The member order matters: the later paths are built from dir.
struct WorldCopies : ::testing::Test {
    support::TempDir dir;
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    fs::path saves = dir / "saves";
    fs::path world = saves / "New World";
    void SetUp() override {
        level_dat(world, {{j("LevelName"), Tag(j("Castle"))}, {j("GameType"), Tag(std::int32_t{1})}});
        // Written with b before a, so that a backup in creation order would not pass for a sorted
        // one.
        put(world / "b.dat", "b");
        put(world / "a.dat", "a");
        put(world / "session.lock", "");
        put(world / "region" / "r.0.0.mca", std::string(70000, 'r'));
        // A second lock deeper down shows that the rule holds below the top folder too.
        put(world / "region" / "session.lock", "");
        put(world / "data" / "map.dat", "m");
        fs::create_directories(world / "empty");
        // The link's target lies outside the world; following the link would carry a foreign file
        // into a copy or backup.
        put(dir / "secret.key", "private");
        fs::create_symlink(dir / "secret.key", world / "key");
    }
};

TEST_F(WorldCopies, CopyRenamesInsideAndLeavesLinksAndLocksOut) {
    auto row = worlds::find_world(dir.path(), "Castle");
    ASSERT_TRUE(row);
    auto copy = worlds::copy_world(*row);
    ASSERT_TRUE(copy) << copy.error().message();
    // The new folder is named after the level name and not after the folder it came from. The
    // level name inside the copy is changed to match.
    EXPECT_EQ(copy->folder, "Castle (1)");
    EXPECT_EQ(copy->name, "Castle (1)");
    EXPECT_EQ(copy->mode, "Creative");
    EXPECT_TRUE(fs::exists(saves / "Castle (1)" / "region" / "r.0.0.mca"));
    EXPECT_FALSE(fs::exists(saves / "Castle (1)" / "session.lock"));
    EXPECT_FALSE(fs::exists(saves / "Castle (1)" / "region" / "session.lock"));
    // symlink_status looks at the entry itself, so a copied link would be noticed even if its
    // target were missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(saves / "Castle (1)" / "key")));
    // The first copy now occupies number 1.
    EXPECT_EQ(worlds::copy_world(*row)->folder, "Castle (2)");
}

TEST_F(WorldCopies, BackupEntriesComeInWalkOrderDeflatedAndDated1980) {
    // std::tm counts years from 1900 and months from 0, so 124 and 4 mean May 2024. With tm_isdst
    // at -1, mktime works out daylight saving itself, and the local time in the file name is
    // 14:03:09 in whatever zone the test runs.
    std::tm local{};
    local.tm_year = 124, local.tm_mon = 4, local.tm_mday = 1, local.tm_hour = 14, local.tm_min = 3, local.tm_sec = 9;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    auto row = worlds::find_world(dir.path(), "New World");
    ASSERT_TRUE(row);
    auto first = worlds::backup_world(dir.path(), *row, [&] { return when; });
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(*first, dir / "backups" / "2024-05-01_14-03-09_New World.zip");
    // The same second gives the same file name, so the second backup must get a number rather than
    // replace the first.
    auto second = worlds::backup_world(dir.path(), *row, [&] { return when; });
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, dir / "backups" / "2024-05-01_14-03-09_New World (1).zip");

    auto listed = support::run_program("/usr/bin/zipinfo", {first->string()});
    std::istringstream lines(listed.out);
    std::vector<std::string> entries;
    for (std::string line; std::getline(lines, line);) {
        // zipinfo starts the line of a regular file with a dash. Its heading, its totals and any
        // folder entries are passed over, so the list below speaks for files alone.
        if (!line.starts_with("-")) continue;
        // defN marks a deflated entry. The fixed date keeps the files' own times out of the
        // archive.
        EXPECT_NE(line.find(" defN 80-Jan-01 00:00 "), std::string::npos) << line;
        entries.push_back(line.substr(line.find("New World/")));
    }
    // The world's own files come first, sorted by name, then region and after it data. The locks
    // and the link are absent.
    EXPECT_EQ(entries, (std::vector<std::string>{"New World/a.dat", "New World/b.dat", "New World/level.dat",
                                                 "New World/region/r.0.0.mca", "New World/data/map.dat"}));
    // unzip -tq unpacks in memory and compares the checksums, so the contents are tested as well
    // as the listing.
    EXPECT_EQ(support::run_program("/usr/bin/unzip", {"-tq", first->string()}).exit_code, 0);
}

TEST_F(WorldCopies, TrashTakesTheWholeFolder) {
    auto row = worlds::find_world(dir.path(), "Castle");
    ASSERT_TRUE(row);
    ASSERT_TRUE(worlds::trash_world(*row));
    EXPECT_FALSE(fs::exists(world));
    // The folder keeps its own name in the trash, not the level name it was found by.
    EXPECT_TRUE(fs::exists(dir / "trash" / "New World" / "level.dat"));
}

}  // namespace
