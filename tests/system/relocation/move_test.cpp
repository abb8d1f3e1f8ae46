/*
 * Tests the move of the launcher, game and build folders to a new destination, from working out
 * the new paths to committing them in location.json. The first tests cover the path arithmetic and
 * the rewriting of paths stored in JSON files. The Move fixture then runs whole moves in a
 * temporary home: refusals, a held lock, failed copies, recovery from an interrupted move, and
 * success. A move copies into a staging folder, renames the roots out of it and writes
 * location.json last, so after a failure the old location still holds. The remaining tests cover
 * the notices shown afterwards and the command-line entry with its restart.
 */
#include <gtest/gtest.h>

#include "i18n/i18n.hpp"

#include <algorithm>
#include <thread>

#include <fmt/format.h>

#include "data_location/data_location.hpp"
#include "json/reader.hpp"
#include "relocation/relocation.hpp"
#include "support/scoped.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "platform/process.hpp"

namespace fs = std::filesystem;
using data_location::Roots;

namespace {

// Takes const auto& so that it serves results with and without a value; "ok" stands for success.
std::string error_of(const auto& result) { return result ? "ok" : result.error().message(); }

void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

TEST(DestinationRoots, BuildFollowsTheLauncherRootWhenItLayInside) {
    using relocation::destination_roots;
    // The build root keeps its place relative to the launcher root: /old/l/tools/build is
    // tools/build below /old/l, so it ends up below /new/launcher. Only a build root outside, like
    // /b, gets a folder of its own.
    EXPECT_EQ(destination_roots({"/old/l", "/old/g", "/old/l/tools/build"}, "/new"),
              (Roots{"/new/launcher", "/new/game", "/new/launcher/tools/build"}));
    EXPECT_EQ(destination_roots({"/old/l", "/old/g", "/old/l"}, "/new"),
              (Roots{"/new/launcher", "/new/game", "/new/launcher"}));
    EXPECT_EQ(destination_roots({"/old/l", "/old/g", "/b"}, "/new"), (Roots{"/new/launcher", "/new/game", "/new/build"}));
}

// A matching root is replaced and the rest of the path keeps its spelling: "/OLD/L/Java" becomes
// "/new/launcher/Java". Roots match whole path components, so "/old/gx/y" is not below "/old/g".
// Relative paths and values that are not strings stay as they are.
TEST(RewritePathValue, DeepestRootWinsAndLetterCaseIsIgnored) {
    const Roots given{"/old/l", "/old/g", "/old/l/build"};
    const Roots fresh{"/new/launcher", "/new/game", "/new/launcher/build"};
    struct Case {
        json::Value value;
        json::Value moved;
    } cases[] = {
        {"/old/l/java/17", "/new/launcher/java/17"},
        {"/OLD/L/Java", "/new/launcher/Java"},
        {"/old/l/build/out/x", "/new/launcher/build/out/x"},
        {"/old/g", "/new/game"},
        {"/old/gx/y", "/old/gx/y"},
        {"relative/old/l", "relative/old/l"},
        {5, 5},
        {nullptr, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(json::to_string(c.value));
        relocation::rewrite_path_value(c.value, given, fresh);
        EXPECT_EQ(c.value, c.moved);
    }
}

TEST(RewriteMovedPaths, OnlyTheNamedMembersChange) {
    support::TempDir dir;
    const Roots given{"/old/l", "/old/g", "/old/b"};
    const Roots fresh{"/new/launcher", "/new/game", "/new/build"};
    // Three sets of roots play different parts: staged says where the files to edit lie, given
    // which prefixes to look for in them, and fresh what to put in their place.
    const Roots staged{dir.path(), dir / "g", dir / "b"};
    // theme holds a path below an old root too, but it is not one of the members known to hold
    // paths and must stay. minecraft_dir is a number here and is passed over without an error.
    put(dir / "settings.json", R"({"background": "/old/g/bg.png", "theme": "/old/g/x", "minecraft_dir": 1})");
    // Only dir is rewritten, although name has the same text, and the list entry that is no object
    // survives.
    put(dir / "servers.json", R"([{"dir": "/old/b/s", "name": "/old/b/s"}, 3])");
    put(dir / "instances.json", R"({"instances": {"a": {"java": {"home": "/old/l/j"}}, "b": {}}})");
    ASSERT_TRUE(relocation::rewrite_moved_paths(staged, given, fresh));
    // Compared as text, which also fixes the two-space layout, the member order and the absence of
    // a final line break. The other two files are compared as parsed JSON.
    EXPECT_EQ(platform::read_text(dir / "settings.json").value(),
              "{\n  \"background\": \"/new/game/bg.png\",\n  \"theme\": \"/old/g/x\",\n  \"minecraft_dir\": 1\n}");
    EXPECT_EQ(json::parse(platform::read_text(dir / "servers.json").value()).value(),
              json::parse(R"([{"dir": "/new/build/s", "name": "/old/b/s"}, 3])").value());
    EXPECT_EQ(json::parse(platform::read_text(dir / "instances.json").value()).value(),
              json::parse(R"({"instances": {"a": {"java": {"home": "/new/launcher/j"}}, "b": {}}})").value());

    // A file that does not parse stops the rewrite with an error that starts with its path; the
    // rest of the text is the JSON reader's and is not compared.
    put(dir / "servers.json", "[1,");
    EXPECT_TRUE(error_of(relocation::rewrite_moved_paths(staged, given, fresh))
                    .starts_with((dir / "servers.json").string() + ": "));
}

// Roots under a temporary folder, location.json named by its variable.
class Move : public ::testing::Test {
protected:
    // The order of the members matters: base is made from dir, location from base and env from
    // both. env also comes before state, so state is constructed with the test's variables already
    // set.
    support::TempDir dir;
    // Resolves links in the temporary path, so that paths in messages can be compared as plain
    // text.
    fs::path base = fs::canonical(dir.path());
    fs::path location = base / "loc" / "location.json";
    // The build root lies inside the launcher root and is not created by SetUp. By default it
    // therefore moves along with the launcher root, and a move has to cope with its absence.
    Roots given{base / "l", base / "g", base / "l" / "build"};
    // The default roots the folders fall back on lie in the test's own home, never the user's.
    support::ScopedEnv env{{"TORVANE_LAUNCHER_LOCATION_FILE", location.string()},
                           {"TORVANE_LAUNCHER_HOME", std::nullopt},
                           {"TORVANE_HOME", std::nullopt},
                           {"HOME", (base / "home").string()},
                           {"XDG_DATA_HOME", (base / "data").string()},
                           {"XDG_CONFIG_HOME", (base / "config").string()},
                           {"XDG_CACHE_HOME", (base / "cache").string()},
                           // Other tests' stand-in games must not block these moves.
                           {"TORVANE_TEST_PROCESS_ANCESTOR", std::to_string(platform::own_pid())}};
    std::vector<std::string> lines;
    // Short waits keep the lock test quick, and the observer gathers progress in lines. No program
    // to relaunch is set; the restart test adds one to its own copy.
    relocation::MoveOptions fast{std::chrono::milliseconds(50), std::chrono::milliseconds(10), {},
                                 {[this](std::string_view line) { lines.emplace_back(line); }, {}}};
    data_location::State state;
    // Takes the address of state, so state has to be declared first. The empty second argument
    // stands for a run started without overrides.
    run_context::Folders folders{&state, {}};

    void SetUp() override {
        put(given.launcher / "settings.json", "{}");
        put(given.game / "w" / "level.dat", "x");
    }
};

TEST_F(Move, RefusalsBeforeAnythingIsCopied) {
    put(base / "full" / "one", "1");
    put(base / "file", "1");
    // Builds the overlap message; the first path is the destination, the second the root or
    // location file it collides with.
    const auto wrap = [](const fs::path& d, const fs::path& x) {
        return fmt::format("Destination {} overlaps existing data or its bootstrap {}", d.string(), x.string());
    };
    struct Case {
        fs::path destination;
        std::string error;
    } cases[] = {
        {given.launcher / "inside", wrap(given.launcher / "inside", given.launcher)},
        {base, wrap(base, given.launcher)},
        {location.parent_path(), wrap(location.parent_path(), location)},
        {base / "full", fmt::format("Destination {} must be an empty folder", (base / "full").string())},
        {base / "file", fmt::format("Destination {} must be an empty folder", (base / "file").string())},
        {"rel", "Use an absolute path without '..': rel"},
        {base / "with space", "Choose a destination with only ASCII characters and no spaces for Windows build tools"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        EXPECT_EQ(error_of(relocation::move_data_roots(given, c.destination, fast)), c.error);
    }
    // No progress line and no location.json: each refusal came before the first copying step.
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(fs::exists(location));
}

TEST_F(Move, OverridesAndAChangedLocationAreRefused) {
    {
        support::ScopedEnv home{{"TORVANE_HOME", "/x"}};
        EXPECT_EQ(error_of(relocation::move_data_roots(given, base / "d", fast)),
                  "Unset TORVANE_LAUNCHER_HOME and TORVANE_HOME before moving data");
    }
    fs::create_directories(base / "other");
    fs::create_directories(location.parent_path());
    // location.json now names other roots than given, as if another launcher had moved the data in
    // the meantime. Copying from given would then work on outdated folders, so the move stops.
    ASSERT_TRUE(data_location::write_location(location, {base / "other", given.game, base / "other"}));
    EXPECT_EQ(error_of(relocation::move_data_roots(given, base / "d", fast)),
              "Data location changed while waiting; restart the launcher and retry the move");
}

TEST_F(Move, GivesUpWhenAnotherLauncherKeepsTheLock) {
    // A shared lock, such as a running launcher holds, is enough to keep the move out, even when
    // the same process holds it. It lasts until held is destroyed at the end of the test.
    auto held = data_location::open_migration_lock(location, platform::LockMode::Shared);
    ASSERT_TRUE(held);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(error_of(relocation::move_data_roots(given, base / "d", fast)),
              "Cannot lock " + (location.parent_path() / "migration.lock").string() +
                  ": lock acquisition failed because the operation would block; close other launchers and stop "
                  "games/builds before retrying");
    // The refusal may not come at the first attempt; the move has to keep trying for at least
    // lock_wait.
    EXPECT_GE(std::chrono::steady_clock::now() - started, fast.lock_wait);
}

TEST_F(Move, AFailedCopyIsWrappedAndLocationJsonStays) {
    // A link in the game root makes the copy fail after the launcher root has already been copied.
    fs::create_symlink("/etc/hostname", given.game / "link");
    const auto d = base / "d";
    auto moved = relocation::move_data_roots(given, d, fast);
    EXPECT_EQ(error_of(moved),
              fmt::format("Symbolic links and reparse points cannot be relocated: {}. Original data was kept. "
                          "Partial copies may remain in {}; choose an empty folder to retry",
                          (given.game / "link").string(), d.string()));
    // location.json is written only at the end, so after a failed copy the launcher still uses the
    // old folders.
    EXPECT_FALSE(fs::exists(location));
    EXPECT_TRUE(fs::exists(given.game / "w" / "level.dat"));
}

// What a failed or killed move left in the destination is taken back by the
// next move into it: its own staging folder, and the roots it had renamed out
// of it; never anything it did not make.
TEST_F(Move, TheNextMoveTakesBackWhatAnInterruptedOneLeft) {
    const auto d = base / "d";
    fs::create_symlink("/etc/hostname", given.game / "link");
    ASSERT_FALSE(relocation::move_data_roots(given, d, fast));
    // The launcher root is copied before the game root, so its copy is already in staging when the
    // link stops the move.
    ASSERT_TRUE(fs::exists(d / ".relocation-staging" / "launcher" / "settings.json"));
    fs::remove(given.game / "link");

    // A file of someone else's appears where a root goes, once the launcher
    // root is copied: that root is renamed out, the next one can't be.
    bool planted = false;
    // A copy of the options, so that the hook does not affect the later moves that use fast.
    auto stubborn = fast;
    stubborn.observer.after_copy = [&](const fs::path&, const fs::path& target) {
        // Waits for the first file of the game root, when the launcher copy is complete. The file
        // planted at d/game then blocks the rename of that root. The flag keeps the hook from
        // planting it again.
        if (!planted && target.string().find("/game/") != std::string::npos) {
            put(d / "game", "not the launcher's");
            planted = true;
        }
    };
    // This move starts with the staging folder of the first failure still in d. That it gets as
    // far as renaming the launcher root shows it took back that leftover instead of refusing a
    // folder that is not empty.
    ASSERT_FALSE(relocation::move_data_roots(given, d, stubborn));
    ASSERT_TRUE(fs::exists(d / "launcher" / "settings.json")) << "the launcher root was renamed out";
    // The stranger's file keeps the folder from being taken back: nothing goes.
    EXPECT_EQ(error_of(relocation::move_data_roots(given, d, fast)),
              fmt::format("Destination {} must be an empty folder", d.string()));
    // Taking back is all or nothing: with one foreign entry present, even the parts the launcher
    // made itself stay.
    EXPECT_TRUE(fs::exists(d / "launcher" / "settings.json"));
    EXPECT_TRUE(fs::exists(d / ".relocation-staging"));

    // A folder of that name the launcher did not make is no leftover of its own.
    const auto e = base / "e";
    put(e / ".relocation-staging" / "notes.txt", "mine");
    EXPECT_EQ(error_of(relocation::move_data_roots(given, e, fast)),
              fmt::format("Destination {} must be an empty folder", e.string()));
    EXPECT_EQ(platform::read_text(e / ".relocation-staging" / "notes.txt").value(), "mine");
    // An unmarked one that holds only copies of the roots, as an earlier launcher left it, is a move's.
    const auto f = base / "f";
    put(f / ".relocation-staging" / "game" / "w" / "level.dat", "half");
    put(f / ".relocation-staging" / "launcher" / "settings.json", "{}");
    // An extra entry beside an unmarked staging folder could belong to anyone, so the destination
    // counts as not empty.
    fs::create_directories(f / "elsewhere");
    EXPECT_EQ(error_of(relocation::move_data_roots(given, f, fast)),
              fmt::format("Destination {} must be an empty folder", f.string()))
        << "the roots renamed out of an unmarked one are not known";
    // Leaves only the staging folder in f, which the last move of this test may then take back.
    fs::remove(f / "elsewhere");

    // Without the foreign file, d holds nothing but the launcher's own leftovers: the renamed
    // launcher root and the staging folder.
    fs::remove(d / "game");
    auto moved = relocation::move_data_roots(given, d, fast);
    ASSERT_TRUE(moved) << moved.error().message();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(d)) names.push_back(entry.path().filename());
    // directory_iterator gives no fixed order, so sort before comparing.
    std::ranges::sort(names);
    // The staging folder is gone, and there is no "build" because that root lies inside the
    // launcher root.
    EXPECT_EQ(names, (std::vector<std::string>{"game", "launcher"}));
    EXPECT_EQ(platform::read_text(d / "game" / "w" / "level.dat").value(), "x");

    fs::create_directories(given.build);
    // The move above committed the roots in d. Without writing given back, the next move would be
    // refused because the location had changed.
    ASSERT_TRUE(data_location::write_location(location, given));  // back, to move again
    auto into_f = relocation::move_data_roots(given, f, fast);
    ASSERT_TRUE(into_f) << into_f.error().message();
    // "x" comes from the source, so the old "half" was thrown away and not taken for a finished
    // copy.
    EXPECT_EQ(platform::read_text(f / "game" / "w" / "level.dat").value(), "x");
    EXPECT_FALSE(fs::exists(f / ".relocation-staging"));
}

TEST_F(Move, MovesAllThreeRootsAndCommits) {
    // Outside the launcher root the build root is copied on its own, with its own progress line
    // and its own folder at the destination.
    given.build = base / "b";
    put(given.build / "out", "o");
    const auto d = base / "d";
    auto moved = relocation::move_data_roots(given, d, fast);
    ASSERT_TRUE(moved) << moved.error().message();
    EXPECT_EQ(*moved, (Roots{d / "launcher", d / "game", d / "build"}));
    EXPECT_EQ(platform::read_text(d / "build" / "out").value(), "o");
    // The roots returned to the caller and the ones stored for the next start must agree.
    EXPECT_EQ(data_location::read_location(location).value(), *moved);
    EXPECT_EQ(lines.front(), "Copying and verifying launcher data");
    EXPECT_NE(std::ranges::find(lines, "Copying and verifying build data"), lines.end());
    // Committing is the last step reported, after all copying and verifying.
    EXPECT_EQ(lines.back(), "Committing data location");
}

TEST(Notices, ProblemBeforeTheMoveError) {
    data_location::State state;
    // Several old folders arrive in one variable, separated by line breaks, and are shown that way
    // in the notice.
    support::ScopedEnv env{{"TORVANE_RELOCATION_BACKUP", "/a\n/b\n/c"}, {"TORVANE_RELOCATION_ERROR", "it broke"}};
    EXPECT_EQ(relocation::relocation_notice(), "Data moved. Old folders still use disk space: /a\n/b\n/c. Verify your "
                                               "worlds and instances before removing them yourself.");
    EXPECT_EQ(relocation::data_problem_notice(&state), "Data move failed: it broke");
    EXPECT_EQ(relocation::data_problem_notice(nullptr), "Data move failed: it broke");
    state.set_problem("bad file");
    // A problem opening the data folder outranks the error of a failed move, although both are
    // present here.
    EXPECT_EQ(relocation::data_problem_notice(&state), "Could not open the data folder: bad file");
    state.set_problem(std::nullopt);
    // An empty variable counts as no error, so nothing is left to report.
    env.set("TORVANE_RELOCATION_ERROR", "");
    EXPECT_EQ(relocation::data_problem_notice(&state), std::nullopt);
}

// The window shows the notices in the player's language.
TEST(Notices, AreInTheInterfaceLanguage) {
    const auto german = i18n::language_from_code("de").value();
    i18n::set_language(german);
    data_location::State state;
    state.set_problem("kaputt");
    const auto notice = relocation::data_problem_notice(&state);
    // The language is shared by the whole process. It is set back before the checks so that later
    // tests find English again.
    i18n::set_language(i18n::english);
    // The expected text is looked up rather than spelled out, so rewording the translation does
    // not break the test.
    EXPECT_EQ(notice, i18n::translate_with(i18n::lookup_translation(german, "Could not open the data folder: {error}"),
                                           {{"error", "kaputt"}}));
    // Without a German entry the lookup could give back the English text and the check above would
    // still pass; this one would not.
    EXPECT_NE(notice, "Could not open the data folder: kaputt");
}

}  // namespace

namespace {

// The command line's move goes by the data roots' overrides the run's start
// read, whatever the environment says since.
TEST_F(Move, TheCommandLineMoveTakesTheOverridesTheRunStartedWith) {
    const std::vector<std::string_view> args{"--relocate-data", "rel"};
    {
        // Set after folders was made with empty overrides. The path error instead of the "Unset"
        // one shows that the variable was not read again.
        support::ScopedEnv later{{"TORVANE_HOME", "/x"}};
        testing::internal::CaptureStderr();
        EXPECT_EQ(relocation::relocate_data_from_command_line(args, folders, fast), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Data was not relocated: Use an absolute path without '..': rel\n");
    }
    // The opposite case: the environment no longer has TORVANE_HOME, but this run started with an
    // override, so the move is refused.
    const data_location::State overridden(data_location::State::Source::of({std::nullopt, "/x"}));
    const run_context::Folders started{&overridden, overridden.source().overrides};
    testing::internal::CaptureStderr();
    EXPECT_EQ(relocation::relocate_data_from_command_line(args, started, fast), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Data was not relocated: Unset TORVANE_LAUNCHER_HOME and TORVANE_HOME before moving data\n");
}

TEST_F(Move, RestartHandsTheOutcomeToTheRelaunchedLauncher) {
    const auto seen = base / "seen.txt";
    const auto script = base / "relaunch.sh";
    // The script stands in for the relaunched launcher and dumps its environment. Writing to
    // ".part" and renaming means that the file is complete once seen exists.
    put(script, fmt::format("#!/bin/sh\nenv > '{}.part' && mv '{}.part' '{}'\n", seen.string(), seen.string(),
                            seen.string()));
    fs::permissions(script, fs::perms::owner_all);
    // A backup notice from an earlier move is still in the environment. It must not reach the new
    // launcher beside the error of this one.
    support::ScopedEnv old{{"TORVANE_RELOCATION_BACKUP", "left over"}, {"XDG_DATA_HOME", base.string()}};
    relocation::MoveOptions options = fast;
    options.relaunch = script;
    const std::vector<std::string_view> args{"--relocate-data", "rel", "--restart"};
    // The exit code stays 1 although the relaunch itself works, because it reports the outcome of
    // the move.
    EXPECT_EQ(relocation::relocate_data_from_command_line(args, folders, options), 1);
    // The relaunched script may outlive the call, so poll up to 3000 times 10 ms, about thirty
    // seconds.
    for (int i = 0; i < 3000 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto env = platform::read_text(seen).value();
    EXPECT_NE(env.find("TORVANE_RELOCATION_ERROR=Use an absolute path without '..': rel\n"), std::string::npos) << env;
    EXPECT_EQ(env.find("TORVANE_RELOCATION_BACKUP"), std::string::npos) << env;

    // The option counts only as the first argument. Anywhere else the result is empty, meaning
    // that the command line is not a request to move data.
    const std::vector<std::string_view> other{"versions", "--relocate-data"};
    EXPECT_EQ(relocation::relocate_data_from_command_line(other, folders, options), std::nullopt);
}

}  // namespace
