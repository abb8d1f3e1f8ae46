/*
 * Pins down where the launcher finds its data: location.json is written, read back and refused
 * with exact texts, and the path rules are tried on real folders and links. State sits on top of
 * that and stands for one run of the launcher: check() takes the shared migration lock and reads
 * the file, and roots(), problem() and require_lock() then answer from what it found. reload()
 * tries again within the same run, while a change of environment is tested with a new State. The
 * fixture gives each test its own folder and variables.
 */
#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "data_location/data_location.hpp"
#include "json/value.hpp"
#include "support/scoped.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"

namespace fs = std::filesystem;
using namespace data_location;

namespace {

// Turns success into "ok", so one comparison covers both outcomes and a refusal that wrongly
// passes shows up as a text mismatch.
std::string error_of(const auto& result) { return result ? "ok" : result.error().message(); }

// Makes the parent folders first, because the fixture leaves the config folder out.
void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// Builds the JSON by hand, so the reading tests do not lean on write_location. Doubled braces are
// fmt's way to write one brace. Paths go in unescaped and must hold no quotes or backslashes.
std::string location_text(const Roots& roots, int version = 1) {
    return fmt::format(R"({{"version": {}, "roots": {{"launcher": "{}", "game": "{}", "build": "{}"}}}})", version,
                       roots.launcher.string(), roots.game.string(), roots.build.string());
}

// A location file and three existing roots in a temporary folder, with the
// overrides unset so location.json is read.
class Location : public ::testing::Test {
protected:
    // Stays the first member: file, roots and env are all built from it, in the order they are
    // declared.
    support::TempDir dir;
    fs::path file = dir / "config" / "location.json";
    // The build folder lies inside the launcher folder, the one overlap the rules allow, so every
    // test that reads these roots back covers it too.
    Roots roots{dir / "data" / "launcher", dir / "data" / "game", dir / "data" / "launcher" / "build"};
    // Comes before state, so that the run begins with these variables in place.
    support::ScopedEnv env{{"TORVANE_LAUNCHER_LOCATION_FILE", file.string()},
                           {"TORVANE_LAUNCHER_HOME", std::nullopt},
                           {"TORVANE_HOME", std::nullopt}};

    // The run's state, as start-up makes it; a test that starts a new run makes another.
    std::unique_ptr<State> state = std::make_unique<State>();

    // Reading refuses a root that does not exist, so all three are made here.
    void SetUp() override {
        for (const auto* root : {&roots.launcher, &roots.game, &roots.build}) fs::create_directories(*root);
    }
};

TEST_F(Location, WrittenFileHasTheFixedLayoutAndReadsBack) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(write_location(file, roots));
    auto text = platform::read_text(file).value();
    // The whole text is compared: two-space indents, this key order and no newline at the end.
    EXPECT_EQ(text, fmt::format("{{\n  \"version\": 1,\n  \"roots\": {{\n    \"launcher\": \"{}\",\n    \"game\": "
                                "\"{}\",\n    \"build\": \"{}\"\n  }}\n}}",
                                roots.launcher.string(), roots.game.string(), roots.build.string()));
    auto read = read_location(file);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(*read, roots);
    // No ".new" file may be left beside location.json once the write is done.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_FALSE(entry.path().extension() == ".new") << entry.path();
}

TEST_F(Location, ReadingRefusesWithTheExactTexts) {
    const auto p = file.string();
    // The spaced and nested folders are really created, so that their refusals come from the path
    // rules and not from a missing folder. Only unplugged names a folder that is not there.
    Roots spaced = roots;
    spaced.build = dir / "data" / "launcher" / "my build";
    fs::create_directories(spaced.build);
    // Launcher now lies inside build. The allowed nesting works one way only, so this is refused.
    Roots swapped{roots.build, roots.game, roots.launcher};
    Roots game_inside = roots;
    game_inside.game = roots.launcher / "game";
    fs::create_directories(game_inside.game);
    Roots unplugged = roots;
    unplugged.game = dir / "gone";
    // Columns count from 1 and point at the last character read: {"version": 1 is 13 characters
    // long, so the text that ends there reports column 13. With two faults in one text the first
    // is reported, as with version -1 ahead of a bad roots list.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {location_text(roots, 2), "Unsupported data location version 2 in " + p},
        {R"({"version": 1, "roots": {"launcher": "/a", "game": "/b", "build": "/c", "x": 1}})",
         "Invalid " + p + ": unknown field `x`, expected one of `launcher`, `game`, `build` at line 1 column 75; "
                          "restore this file or the previous data folder"},
        {R"({"version": 1)", "Invalid " + p + ": EOF while parsing an object at line 1 column 13; restore this file or the previous data folder"},
        {R"({"version": -1, "roots": [1]})",
         "Invalid " + p + ": invalid value: integer `-1`, expected u32 at line 1 column 14; restore this file or the previous data folder"},
        {location_text(spaced),
         "Choose a destination with only ASCII characters and no spaces for Windows build tools"},
        {location_text(swapped), "Source data roots overlap; only a build folder inside/equal to launcher is supported"},
        {location_text(game_inside),
         "Source data roots overlap; only a build folder inside/equal to launcher is supported"},
        {location_text(unplugged),
         "Data folder " + unplugged.game.string() + " is missing; reconnect its drive or restore location.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        put(file, c.text);
        EXPECT_EQ(error_of(read_location(file)), c.error);
    }
    // No file is not an error: the read succeeds and holds no roots.
    fs::remove(file);
    auto none = read_location(file);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
}

TEST_F(Location, RootRules) {
    fs::create_directories(dir / "real" / "inner");
    fs::create_symlink(dir / "real", dir / "link");
    EXPECT_EQ(error_of(check_data_root("relative/x")), "Use an absolute path without '..': relative/x");
    EXPECT_EQ(error_of(check_data_root(dir / "a" / ".." / "b")),
              "Use an absolute path without '..': " + (dir / "a" / ".." / "b").string());
    // The message names the link itself, not the longer path that was asked for.
    EXPECT_EQ(error_of(check_data_root(dir / "link" / "inner" / "new")),
              "Symbolic links and reparse points cannot be relocated: " + (dir / "link").string());
    // Parts that do not exist yet are accepted, since a destination may still have to be made.
    EXPECT_EQ(check_data_root(dir / "real" / "missing" / "deeper").value(), dir.path() / "real" / "missing" / "deeper");
    put(dir / "file", "x");
    EXPECT_EQ(error_of(validate_roots({dir / "file", dir / "g", dir / "b"})),
              "Data root must be a folder: " + (dir / "file").string());
    // Letter case does not tell folders apart for the overlap rule.
    EXPECT_EQ(error_of(validate_roots({dir / "L", dir / "l" / "game", dir / "B"})),
              "Source data roots overlap; only a build folder inside/equal to launcher is supported");
    // Build may equal launcher. None of these folders exist, so validate_roots leaves a missing
    // root to read_location.
    EXPECT_TRUE(validate_roots({dir / "L", dir / "G", dir / "L"}));
    EXPECT_EQ(resolve_location_path(dir / "real" / "x" / "y.json").value(), dir.path() / "real" / "x" / "y.json");
}

TEST_F(Location, NoFileGivesNoRootsAndTakesTheSharedLock) {
    // The config folder is not there yet, so check() has to make it along with the lock file.
    EXPECT_EQ(state->check(), std::nullopt);
    EXPECT_TRUE(fs::exists(file.parent_path() / "migration.lock"));
    EXPECT_FALSE(state->roots().value());
    // A second launcher takes its shared lock too; a move cannot take its exclusive one.
    EXPECT_TRUE(open_migration_lock(file, platform::LockMode::Shared));
    // The shared lock opened just above is already let go, so it is the one held by state that
    // blocks this.
    auto exclusive = open_migration_lock(file, platform::LockMode::Exclusive);
    EXPECT_EQ(error_of(exclusive), "Cannot lock " + (file.parent_path() / "migration.lock").string() +
                                       ": lock acquisition failed because the operation would block; close other "
                                       "launchers and stop games/builds before retrying");
}

TEST_F(Location, WritingNeedsTheSharedLockOnceStartUpAskedForIt) {
    EXPECT_TRUE(state->require_lock());  // never asked: tests and quiet requests write freely
    fs::create_directories(file.parent_path());
    // Stands in for a move in progress, which holds the lock exclusively.
    auto move = platform::open_locked(file.parent_path() / "migration.lock", platform::LockMode::Exclusive);
    ASSERT_TRUE(move);
    const auto problem = state->check();
    ASSERT_TRUE(problem);
    EXPECT_EQ(error_of(state->require_lock()), *problem);
    // Retry after the move let go.
    move = platform::LockFile();
    ASSERT_TRUE(state->reload());
    EXPECT_TRUE(state->require_lock());
}

TEST_F(Location, ABrokenFileBecomesTheProblemAndDisablesTheLocation) {
    // The text is 14 characters long and stops after the comma, hence column 14 below.
    put(file, "{\"version\": 1,");
    auto problem = state->check();
    const std::string expected = "Cannot open the data folder: Invalid " + file.string() +
                                 ": EOF while parsing a value at line 1 column 14; restore this file or the previous "
                                 "data folder";
    EXPECT_EQ(problem, expected);
    EXPECT_EQ(state->problem(), expected);
    EXPECT_FALSE(state->roots().value());  // disabled: the defaults serve

    // Retry after the file is mended.
    put(file, location_text(roots));
    ASSERT_TRUE(state->reload());
    EXPECT_EQ(state->problem(), std::nullopt);
    EXPECT_EQ(state->roots().value(), roots);
}

TEST_F(Location, BothOverridesSkipTheFileAndTheLock) {
    // Reading this text would give a problem, so a check without one shows that the file was left
    // alone.
    put(file, "broken");
    support::ScopedEnv both{{"TORVANE_LAUNCHER_HOME", (dir / "l").string()}, {"TORVANE_HOME", (dir / "g").string()}};
    state = std::make_unique<State>();  // a run started with both set
    EXPECT_EQ(state->check(), std::nullopt);
    EXPECT_FALSE(fs::exists(file.parent_path() / "migration.lock"));
    // One override alone still reads the file; an empty one counts as unset.
    both.set("TORVANE_HOME", "");
    state = std::make_unique<State>();
    EXPECT_TRUE(state->check().value().starts_with("Cannot open the data folder: Invalid "));
}

TEST_F(Location, ARelativeLocationFileGivesTwoProblemLines) {
    support::ScopedEnv relative{{"TORVANE_LAUNCHER_LOCATION_FILE", "conf/location.json"}};
    state = std::make_unique<State>();
    // The same refusal comes twice, joined by a newline, and only the first line carries the
    // prefix.
    EXPECT_EQ(state->check(), "Cannot open the data folder: Use an absolute path without '..': "
                                     "conf/location.json\nUse an absolute path without '..': conf/location.json");
}

TEST_F(Location, UseTheDefaultFolderSetsTheFileAside) {
    put(file, location_text(roots));
    put(file.parent_path() / "location.json.old", "older");
    // Loads the roots first, so the empty answer further down shows that use_default() also
    // cleared what the run had in memory.
    ASSERT_TRUE(state->roots().value());
    ASSERT_TRUE(state->use_default());
    EXPECT_FALSE(fs::exists(file));
    // The set-aside file replaces an earlier location.json.old, so only the latest one is kept.
    EXPECT_EQ(platform::read_text(file.parent_path() / "location.json.old").value(), location_text(roots));
    EXPECT_FALSE(state->roots().value());
    // Without a file it only resets the state.
    EXPECT_TRUE(state->use_default());
}

TEST(BuildPath, OnlyAsciiWithoutBlanks) {
    for (const char* good : {"/data/build", "/a-b_c/1.2"}) EXPECT_TRUE(check_build_path(good)) << good;
    // The literal is split after \xa9 because a hex escape takes in every hex digit that follows,
    // and the "e" of "es" is one.
    for (const char* bad : {"/my build", "/tab\tx", "/Donn\xc3\xa9" "es", "/bad\xff"})
        EXPECT_FALSE(check_build_path(bad)) << bad;
}

}  // namespace
