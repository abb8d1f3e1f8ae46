// The built launcher run as a whole process: the data move, the lock it waits
// for, a broken location.json or settings.json, and the crash report.

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include <fmt/format.h>

#include "crash_report/crash_report.hpp"
#include "data_location/data_location.hpp"
#include "json/reader.hpp"
#include "platform/process.hpp"
#include "process.hpp"
#include "support/scoped.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "platform/registry.hpp"
#include "startup/startup.hpp"

namespace fs = std::filesystem;
using startup_test::run_launcher;

namespace {

// Creates the parent folders first, so a test can name a path under a root that does not exist
// yet.
void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}
std::string read(const fs::path& path) { return platform::read_text(path).value(); }

// Default roots under a temporary home, location.json named by its variable.
class Program : public ::testing::Test {
protected:
    // The members are initialised in the order they stand here, each from those above it: dir must
    // come first, and env last because it copies the finished paths.
    support::TempDir dir;
    // The temporary folder's path is resolved through any symbolic links, since the tests compare
    // paths the launcher prints with ones built from base, letter for letter.
    fs::path base = fs::canonical(dir.path());
    // Its folder does not exist at the start. The lock file migration.lock is looked for in the
    // same folder, so a test can tell from it whether a run got as far as locking.
    fs::path location = base / "loc" / "location.json";
    fs::path launcher = base / "data" / "torvane-launcher";
    fs::path game = base / "data" / "torvane";
    fs::path destination = base / "dest";
    // This is all the environment the child gets. TORVANE_LAUNCHER_HOME and TORVANE_HOME are left
    // out so that both roots fall under XDG_DATA_HOME, where launcher and game point, and DISPLAY
    // is left out so that no window can open.
    std::map<std::string, std::string> env = {
        {"HOME", (base / "home").string()},
        {"XDG_DATA_HOME", (base / "data").string()},
        {"XDG_CONFIG_HOME", (base / "config").string()},
        {"XDG_CACHE_HOME", (base / "cache").string()},
        {"TORVANE_LAUNCHER_LOCATION_FILE", location.string()},
        // Other tests' stand-in games must not block the moves these runs make.
        {"TORVANE_TEST_PROCESS_ANCESTOR", std::to_string(platform::own_pid())},
    };
};

TEST_F(Program, MovingPopulatedRootsPrintsTheNewRootAndKeepsTheOldOnes) {
    // One path lies inside the game root and one outside every root: the move has to rewrite the
    // first and leave the second as it is.
    const auto settings = fmt::format("{{\n  \"minecraft_dir\": \"{}\",\n  \"server_dir\": \"/elsewhere\"\n}}",
                                      (game / "MC").string());
    put(launcher / "settings.json", settings);
    // A path nested three objects deep and inside the launcher root, to show that rewriting
    // reaches further than the top level of settings.json.
    put(launcher / "instances.json",
        fmt::format(R"({{"instances": {{"a": {{"java": {{"home": "{}"}}}}}}}})", (launcher / "java" / "17").string()));
    put(game / "worlds" / "w" / "level.dat", "level");

    auto ran = run_launcher({"--relocate-data", destination.string()}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    // Standard output carries the new launcher root and nothing else; the progress lines looked
    // for below go to standard error.
    EXPECT_EQ(ran.out, (destination / "launcher").string() + "\n");
    for (const char* line : {"Copying and verifying launcher data\n", "Copying and verifying game data\n",
                             "Verified file\n", "Committing data location\n"})
        EXPECT_NE(ran.err.find(line), std::string::npos) << line << ran.err;
    EXPECT_EQ(ran.err.find("Copying and verifying build data"), std::string::npos);  // it lay in the launcher root

    // Compared as exact text, layout included. The build root repeats argument {0} because it has
    // no folder of its own and follows the launcher root, which is also why no "build" folder may
    // appear in the destination.
    EXPECT_EQ(read(location), fmt::format("{{\n  \"version\": 1,\n  \"roots\": {{\n    \"launcher\": \"{0}\",\n    "
                                          "\"game\": \"{1}\",\n    \"build\": \"{0}\"\n  }}\n}}",
                                          (destination / "launcher").string(), (destination / "game").string()));
    // The old roots are untouched; the copy has its paths moved along.
    EXPECT_EQ(read(launcher / "settings.json"), settings);
    EXPECT_EQ(read(game / "worlds" / "w" / "level.dat"), "level");
    // Parsed, not compared as text, so only the values count here and not how the rewritten file
    // is laid out.
    auto moved = json::parse(read(destination / "launcher" / "settings.json")).value();
    EXPECT_EQ(*moved.find("minecraft_dir")->as_string(), (destination / "game" / "MC").string());
    EXPECT_EQ(*moved.find("server_dir")->as_string(), "/elsewhere");
    EXPECT_NE(read(destination / "launcher" / "instances.json").find((destination / "launcher" / "java" / "17").string()),
              std::string::npos);
    EXPECT_EQ(read(destination / "game" / "worlds" / "w" / "level.dat"), "level");
    EXPECT_FALSE(fs::exists(destination / ".relocation-staging"));
    EXPECT_FALSE(fs::exists(destination / "build"));
}

// Killed in the middle of its copy, as by kill -9: the same move again takes
// back the partial copy it finds in the destination and completes.
TEST_F(Program, AMoveKilledMidwayIsCompletedByTheSameMoveAgain) {
    put(launcher / "settings.json", "{}");
    put(game / "worlds" / "w" / "level.dat", "level");
    // 8 << 20 is 8,388,608 bytes, well over the file size limit set for the first run, so that run
    // dies while writing this file.
    put(game / "worlds" / "w" / "region" / "r.0.0.mca", std::string(8 << 20, 'r'));
    auto killed = support::run_program_with_file_limit(startup_test::launcher_path(),
                                                       {"--relocate-data", destination.string()}, env, 1024);
    // The status of a process ended by a signal is 128 plus the signal's number; on Linux SIGXFSZ
    // is 25, which gives 153. Such a death runs no clean-up code, so the staging folder stays
    // behind as the next line requires.
    ASSERT_EQ(killed.exit_code, 128 + SIGXFSZ) << killed.err;
    ASSERT_TRUE(fs::exists(destination / ".relocation-staging"));
    EXPECT_FALSE(fs::exists(location)) << "nothing committed";

    // The same arguments and environment, now without the limit. The size checked at the end shows
    // that the large file was copied whole and not left as the piece from the killed run.
    auto again = run_launcher({"--relocate-data", destination.string()}, env);
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.out, (destination / "launcher").string() + "\n");
    EXPECT_FALSE(fs::exists(destination / ".relocation-staging"));
    EXPECT_EQ(fs::file_size(destination / "game" / "worlds" / "w" / "region" / "r.0.0.mca"), 8u << 20);
}

TEST_F(Program, AnotherLauncherHoldingTheSharedLockStopsTheMove) {
    fs::create_directories(launcher);
    // This sets the variable in the test's own process, where the lock below is opened; env only
    // reaches the child.
    support::ScopedEnv file{{"TORVANE_LAUNCHER_LOCATION_FILE", location.string()}};
    // Held until the test ends, so it spans the child's run. A shared lock is enough to stop the
    // move, because the move needs the lock to itself.
    auto held = data_location::open_migration_lock(location, platform::LockMode::Shared);
    ASSERT_TRUE(held);
    env["TORVANE_TEST_LOCK_WAIT_MS"] = "300";
    auto ran = run_launcher({"--relocate-data", destination.string()}, env);
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_EQ(ran.err, "Data was not relocated: Cannot lock " + (location.parent_path() / "migration.lock").string() +
                           ": lock acquisition failed because the operation would block; close other launchers and "
                           "stop games/builds before retrying\n");
    // The refusal has to come before anything is created in the destination.
    EXPECT_FALSE(fs::exists(destination));
}

TEST_F(Program, ABrokenLocationFileNamesTheJsonErrorAndStartUpGoesOn) {
    put(location, "{\"version\": 1, \"roots\": ");
    // The expected wording is taken from the decoder itself, so a change in the parser's messages
    // does not break this test. The text must stay the same as the one written above.
    const auto error = json::decode_text<data_location::Location>("{\"version\": 1, \"roots\": ").error().text();
    auto moved = run_launcher({"--relocate-data", destination.string()}, env);
    EXPECT_EQ(moved.exit_code, 1);
    EXPECT_EQ(moved.err, fmt::format("Data was not relocated: Invalid {}: {}; restore this file or the previous data "
                                     "folder\n",
                                     location.string(), error));
    // With the same broken file still in place, a run that moves nothing has to succeed.
    auto version = run_launcher({"--version"}, env);
    EXPECT_EQ(version.exit_code, 0) << version.err;
    EXPECT_NE(version.out, "");
}

TEST_F(Program, ABrokenOrUnreadableSettingsFileDoesNotStopStartUp) {
    put(launcher / "settings.json", "{\"proxy\": ");
    EXPECT_EQ(run_launcher({"--version"}, env).exit_code, 0);
    // The file has to go first: create_directories fails where a regular file already has the
    // name. The folder put in its place cannot be read as a file at all, which is a different
    // failure from the cut-off JSON above.
    fs::remove(launcher / "settings.json");
    fs::create_directories(launcher / "settings.json" / "folder");
    EXPECT_EQ(run_launcher({"--version"}, env).exit_code, 0);
}

TEST_F(Program, WithoutArgumentsTheWindowStepIsReachedUnderTheSharedLock) {
    auto ran = run_launcher({}, env);
    // No display in the test's environment: the window step says so and fails.
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_TRUE(ran.err.starts_with("error: no display to open the window on")) << ran.err;
    // The lock file shows that the locking step came before the window failed, and the missing
    // location.json that a plain start does not write one.
    EXPECT_TRUE(fs::exists(location.parent_path() / "migration.lock"));
    EXPECT_FALSE(fs::exists(location));
}

// A data move started while the setup or uninstaller window is open must wait
// for it as for any launcher.
TEST_F(Program, TheSetupWindowsOpenUnderTheSharedLockToo) {
    const auto lock = location.parent_path() / "migration.lock";
    struct Case {
        std::vector<std::string> args;
        bool setup_build;
    } cases[] = {{{}, true}, {{"uninstall"}, false}, {{"uninstall"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("setup window") : c.args[0]);
        // Clears the lock file of the case before, so the one found below was made by this run.
        fs::remove_all(location.parent_path());
        // A copy for each case: set in env itself, the setup variable of the first case would
        // carry over into the second, which must run without it.
        auto with = env;
        if (c.setup_build) with["TORVANE_LAUNCHER_SETUP"] = "1";
        auto ran = run_launcher(c.args, with);
        EXPECT_EQ(ran.exit_code, 1);
        EXPECT_TRUE(ran.err.starts_with("error: no display to open the window on")) << ran.err;
        EXPECT_TRUE(fs::exists(lock));
    }
}

// The uninstaller window removes the data under the exclusive lock, which the
// shared one it opened under would refuse were it still held.
TEST_F(Program, RemovingTheDataGivesUpThisProcesssOwnSharedLock) {
    // Both roots named by the environment would need no lock at all.
    support::ScopedEnv file{{"TORVANE_LAUNCHER_LOCATION_FILE", location.string()},
                            {"TORVANE_TEST_LOCK_WAIT_MS", "0"},
                            {"TORVANE_LAUNCHER_HOME", std::nullopt},
                            {"TORVANE_HOME", std::nullopt}};
    data_location::State state(data_location::State::Source::of(data_location::read_overrides()));
    EXPECT_EQ(state.check(), std::nullopt);
    // Keeps a pointer to state, which is therefore declared first and outlives it.
    run_context::Folders folders{&state, {launcher, game}};
    platform::registry::Store store{base / "registry"};
    // With a wait of 0 the exclusive lock is refused at once while anyone still holds the shared
    // one, so success means this process let go of its own first.
    auto taken = startup::uninstall_context(store, folders).lock_data();
    ASSERT_TRUE(taken) << taken.error().message();
    // Success alone is not enough: the result may also hold no lock, and here there has to be one.
    EXPECT_TRUE(taken->has_value());
    EXPECT_TRUE(state.require_lock());
}

TEST_F(Program, EarlyExits) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"--relocate-data"}, 1, "Data was not relocated: --relocate-data needs an empty destination folder\n"},
        {{"--relocate-data", "relative/dest"}, 1,
         "Data was not relocated: Use an absolute path without '..': relative/dest\n"},
        {{"uninstall", "--quiet"}, 1, "Torvane Launcher is not installed for this account.\n"},
    };
    // The whole of standard error is compared, so "uninstall --quiet" must end with its one line
    // and never reach the window step, whose error would show here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        auto ran = run_launcher(c.args, env);
        EXPECT_EQ(ran.exit_code, c.code);
        EXPECT_EQ(ran.err, c.err);
        EXPECT_EQ(ran.out, "");
    }
}

TEST_F(Program, AForcedFaultWritesTheCrashReport) {
    const auto root = base / "L";
    env["TORVANE_LAUNCHER_HOME"] = root.string();
    env["TORVANE_HOME"] = (base / "G").string();
    env["TORVANE_TEST_FAULT"] = "main";
    auto ran = run_launcher({"--version"}, env);
    // A forced fault exits with 101, which sets it apart from the 1 of the ordinary failures
    // above.
    EXPECT_EQ(ran.exit_code, 101);
    const auto report = read(root / "launcher-crash.txt");
    const auto& build = crash_report::this_build();
    // Doubled braces are fmt's escape, so {{4}} reaches the regex as {4}. The source folder, line
    // and column of the fault are left open, and the backtrace needs at least one line that is not
    // empty.
    const std::regex layout(fmt::format("Torvane Offline Launcher {} crashed\nTime: "
                                        "[0-9]{{4}}-[0-9]{{2}}-[0-9]{{2}} [0-9]{{2}}:[0-9]{{2}}:[0-9]{{2}}\n"
                                        "System: {} {}\n\npanicked at [^\n]*sequence\\.cpp:[0-9]+:[0-9]+:\n"
                                        "fault forced by TORVANE_TEST_FAULT\n\nBacktrace:\n(.+\n)+\n"
                                        "Please attach this file to an issue: ",
                                        build.version, build.os, build.arch));
    // match_continuous ties the match to the first character of the report, while the search still
    // allows text after it. That rest, the issue form, is compared below as plain text because it
    // could hold regex characters.
    EXPECT_TRUE(std::regex_search(report, layout, std::regex_constants::match_continuous)) << report;
    EXPECT_TRUE(report.ends_with("Please attach this file to an issue: " + build.issue_form + "\n")) << report;
    EXPECT_NE(ran.err.find("Lumeric Launcher crashed.\n\nThe report is in:\n" + (root / "launcher-crash.txt").string()),
              std::string::npos)
        << ran.err;
}

// Once the run has gone to a window, whose player may never see standard
// error, the crash message also shows in the desktop's message box; a command
// line's fault keeps it on standard error alone.
TEST_F(Program, AFaultOfTheWindowShowsTheMessageOnTheDesktop) {
    const auto root = base / "L";
    env["TORVANE_LAUNCHER_HOME"] = root.string();
    env["TORVANE_HOME"] = (base / "G").string();
    env["DISPLAY"] = ":99";
    env["PATH"] = (base / "bin").string();
    const auto said = base / "said.txt";
    // Writes a bar after each argument, so the file shows where one ends and the next begins even
    // though the message itself has line breaks.
    put(base / "bin" / "zenity", "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"" + said.string() + "\"\n");
    fs::permissions(base / "bin" / "zenity", fs::perms::owner_all);
    const std::string message = "Lumeric Launcher crashed.\n\nThe report is in:\n" +
                                (root / "launcher-crash.txt").string() + "\n\nPlease attach it to an issue on " +
                                crash_report::this_build().tracker + ".";

    // The command line goes first: said.txt must not exist yet, and the window run below creates
    // it.
    env["TORVANE_TEST_FAULT"] = "main";
    auto command = run_launcher({"--version"}, env);
    EXPECT_EQ(command.exit_code, 101);
    EXPECT_FALSE(fs::exists(said)) << "a command line's fault has no dialog";

    env["TORVANE_TEST_FAULT"] = "window";
    auto window = run_launcher({}, env);
    EXPECT_EQ(window.exit_code, 101);
    EXPECT_NE(window.err.find(message), std::string::npos) << window.err;
    ASSERT_TRUE(fs::exists(said));
    // Exact, so the message must arrive as one argument. With --no-markup zenity shows it as it
    // stands, where a path with "&" or "<" would otherwise be read as markup.
    EXPECT_EQ(read(said), "--error|--no-markup|--title|Lumeric Launcher|--text|" + message + "|");
}

}  // namespace
