// The built launcher's quiet setup and uninstall requests, run as whole
// processes against a registry store, data roots and folders in a temporary folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string_view>
#include <utility>
#include <vector>

#include "build_info/build_info.hpp"
#include "data_location/data_location.hpp"
#include "install/install.hpp"
#include "platform/files.hpp"
#include "platform/registry.hpp"
#include "process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using platform::registry::Hive;
using platform::registry::NamedValue;
using startup_test::run_launcher;

namespace {

// Gives each test its own tree below a temporary folder and an environment that points the
// launcher's processes into it. The store opened here lies under the same XDG_CONFIG_HOME those
// processes get, so the tests read back the registration that setup wrote.
class QuietSetup : public ::testing::Test {
protected:
    // Only these three folders exist beforehand. The install folder, the desktop and the data
    // folder are missing, so setup has to make what it needs.
    QuietSetup() {
        fs::create_directories(base / "tmp");
        fs::create_directories(launcher);
        fs::create_directories(base / "torvane");
    }
    support::LauncherCopySlot slot;
    support::TempDir dir;
    // The members below are built from base, and base from dir, so their order of declaration
    // matters. The path is canonical because the tests compare the launcher's printed paths as
    // text, and a link in the temporary path could spell them differently.
    fs::path base = fs::canonical(dir.path());
    fs::path launcher = base / "torvane-launcher";
    // Passing apps as --dir installs into this subfolder of it, while passing this folder itself
    // installs right here without adding the name a second time. The tests use both forms.
    fs::path folder = base / "apps" / "Lumeric Launcher";
    fs::path program = folder / "torvane-launcher";
    fs::path desktop = base / "Desktop";
    fs::path menu_shortcut = base / "data" / "applications" / "Lumeric Launcher.desktop";
    platform::registry::Store store{base / "config" / "torvane-launcher" / "registry"};
    std::map<std::string, std::string> env = {
        {"HOME", (base / "home").string()},
        {"XDG_DATA_HOME", (base / "data").string()},
        {"XDG_CONFIG_HOME", (base / "config").string()},
        {"XDG_CACHE_HOME", (base / "cache").string()},
        {"TMPDIR", (base / "tmp").string()},
        {"TORVANE_HOME", (base / "torvane").string()},
        {"TORVANE_LAUNCHER_HOME", launcher.string()},
        {"TORVANE_LAUNCHER_TRASH", (base / "trash").string()},
        {"TORVANE_LAUNCHER_DESKTOP", desktop.string()},
        // The other launchers of this user are other tests' and stay running.
        {"TORVANE_TEST_KEEP_LAUNCHERS", "1"},
    };
    // Returns a changed copy, so env stays that of a launcher which is no setup build; the
    // uninstalls run with that one.
    std::map<std::string, std::string> setup_env() const {
        auto with = env;
        with["TORVANE_LAUNCHER_SETUP"] = "1";
        return with;
    }
    // A key that doesn't exist reads as an empty list, so a missing registration fails a test's
    // comparison instead of ending the test program.
    std::vector<NamedValue> values(std::string_view key) const {
        auto opened = store.open_key(Hive::CurrentUser, key);
        if (!opened) return {};
        return opened->values().value();
    }
    bool key_exists(std::string_view key) const { return store.open_key(Hive::CurrentUser, key).has_value(); }
};

TEST_F(QuietSetup, InstallsRegistersThenUninstallsOnceAndOnlyOnce) {
    auto setup = run_launcher({"setup", "--quiet", "--desktop-shortcut", "--dir", (base / "apps").string()}, setup_env());
    ASSERT_EQ(setup.exit_code, 0) << setup.err;
    EXPECT_EQ(setup.out, program.string() + "\n");
    EXPECT_EQ(setup.err, "");
    // Equal sizes stand for a whole copy: a copy cut short would differ.
    EXPECT_EQ(fs::file_size(program), fs::file_size(startup_test::launcher_path()));
    for (const auto* name : {"libtorvane-window.so", "libtorvane-spirv-validator.so"}) {
        // The two modules are looked for beside the launcher that was run, and must be installed
        // beside the program in the same way.
        const auto module = fs::path(startup_test::launcher_path()).parent_path() / name;
        EXPECT_EQ(fs::file_size(folder / name), fs::file_size(module)) << name;
    }
    EXPECT_TRUE(fs::is_regular_file(menu_shortcut));
    EXPECT_TRUE(fs::is_regular_file(desktop / "Lumeric Launcher.desktop"));

    auto uninstall_values = values(install::uninstall_key);
    // This has to stop the test, because the next line takes the value at index 8, which is
    // InstallDate counted from zero.
    ASSERT_EQ(uninstall_values.size(), 12u);
    // The date is checked for its shape only and then put into the expected list as found, so a
    // run that passes midnight doesn't fail.
    const auto date = std::get<std::string>(uninstall_values[8].data);
    EXPECT_TRUE(std::regex_match(date, std::regex("[0-9]{8}"))) << date;
    // The lists are compared in order and by type. The size is in whole KiB of the program alone,
    // without the modules, rounded down: 5000 bytes would give 4. The numbers are unsigned so that
    // they match the store's 32-bit kind.
    const std::vector<NamedValue> expected = {
        {"DisplayName", std::string("Lumeric Launcher")},
        {"DisplayVersion", std::string(build_info::version)},
        {"Publisher", std::string("Lumeric")},
        {"InstallLocation", folder.string()},
        {"DisplayIcon", program.string() + ",0"},
        {"UninstallString", "\"" + program.string() + "\" uninstall"},
        {"QuietUninstallString", "\"" + program.string() + "\" uninstall --quiet"},
        {"URLInfoAbout", std::string("https://lumeric.org/")},
        {"InstallDate", date},
        {"EstimatedSize", static_cast<std::uint32_t>(fs::file_size(program) / 1024)},
        {"NoModify", 1u},
        {"NoRepair", 1u},
    };
    EXPECT_EQ(uninstall_values, expected);
    EXPECT_EQ(values(install::launcher_key),
              (std::vector<NamedValue>{{"InstallDir", folder.string()}, {"Version", std::string(build_info::version)}}));

    auto uninstall = run_launcher({"uninstall", "--quiet"}, env);
    EXPECT_EQ(uninstall.exit_code, 0) << uninstall.err;
    EXPECT_EQ(uninstall.out, "");
    // Keeping the data is a notice, not a failure: it goes to the error stream while the exit code
    // stays 0.
    EXPECT_EQ(uninstall.err, "Kept the launcher's data in " + launcher.string() +
                                 ": uninstall --quiet --remove-data removes it too.\n");
    EXPECT_FALSE(key_exists(install::uninstall_key));
    EXPECT_FALSE(key_exists(install::launcher_key));
    // The key Software\Torvane must be gone as well, so that no empty parent is left behind.
    EXPECT_FALSE(key_exists("Software\\Torvane"));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(menu_shortcut));
    EXPECT_FALSE(fs::exists(desktop / "Lumeric Launcher.desktop"));
    EXPECT_TRUE(fs::exists(launcher));  // data stays without --remove-data

    // With the registration gone, the second run finds nothing to remove and says so with exit
    // code 1.
    auto again = run_launcher({"uninstall", "--quiet"}, env);
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "Torvane Launcher is not installed for this account.\n");
}

// The help of the two run modes is asked like a command's: it says how to use
// them, and neither installs nor opens a window.
TEST_F(QuietSetup, TheHelpOfSetupAndUninstallSaysHowToUseThem) {
    // Help is asked for in both orders. In the last case --help must win over the command before
    // it, or the run would try to uninstall.
    const std::vector<std::pair<std::vector<std::string>, std::string_view>> cases = {
        {{"help", "setup"}, "setup installs the launcher for this account without a window"},
        {{"help", "uninstall"}, "torvane-launcher uninstall --quiet [--remove-data]"},
        {{"uninstall", "--help"}, "torvane-launcher uninstall --quiet [--remove-data]"},
    };
    for (const auto& [args, said] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        auto ran = run_launcher(args, env);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        // Only this piece of the output is looked for, so the rest of the help can change without
        // breaking the test.
        EXPECT_NE(ran.out.find(said), std::string::npos) << ran.out;
        EXPECT_EQ(ran.err, "");
    }
}

// `setup` that is no quiet request of the setup build says how to make one,
// as a usage error, and installs nothing.
TEST_F(QuietSetup, SetupOutsideTheQuietRequestSaysHowToAskForIt) {
    // The same text is expected in both cases below and is compared whole, including the final
    // line break.
    const std::string how =
        "error: setup installs the launcher for this account without a window, from its setup build: "
        "TORVANE_LAUNCHER_SETUP=1 torvane-launcher setup --quiet [--dir FOLDER] [--desktop-shortcut]\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool setup_build;
    };
    // Each case lacks one of the two conditions: the first asks properly but without
    // TORVANE_LAUNCHER_SETUP, the second has the variable but no --quiet.
    const Case cases[] = {
        {"no setup build", {"setup", "--quiet", "--dir", (base / "apps").string()}, false},
        {"no --quiet", {"setup"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ran = run_launcher(c.args, c.setup_build ? setup_env() : env);
        EXPECT_EQ(ran.exit_code, 2);
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ran.err, how);
        EXPECT_FALSE(fs::exists(folder));
        // The second case names no folder, so the missing key is what shows that it didn't install
        // elsewhere either.
        EXPECT_FALSE(key_exists(install::launcher_key));
    }
}

// The shortcuts name their icon by the theme's name, so setup puts it in the
// theme; they pass the desktop-file checker; and uninstalling takes the
// registration's folders and the icon away again.
TEST_F(QuietSetup, TheShortcutsFindTheirIconAndUninstallLeavesNoFolderOfTheirs) {
    auto setup = run_launcher({"setup", "--quiet", "--desktop-shortcut", "--dir", (base / "apps").string()}, setup_env());
    ASSERT_EQ(setup.exit_code, 0) << setup.err;
    const fs::path theme = base / "data" / "icons" / "hicolor";
    std::vector<fs::path> icons = {theme / "scalable" / "apps" / "torvane.svg"};
    // A size of 16 gives hicolor/16x16/apps/torvane.png; with the scalable one that makes nine
    // icon files.
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        icons.push_back(theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "torvane.png");
    // This form of file_size throws when the file is missing, so an absent icon fails the test
    // just as an empty one does.
    for (const auto& icon : icons) EXPECT_GT(fs::file_size(icon), 0u) << icon;
    for (const auto& entry : {menu_shortcut, desktop / "Lumeric Launcher.desktop"}) {
        // The line breaks on both sides pin the whole line: a path to an icon file, or a longer
        // name, wouldn't match.
        EXPECT_NE(support::read_file(entry).find("\nIcon=torvane\n"), std::string::npos);
        // The checker can print hints and still exit with 0, so its output must be empty too.
        auto checked = support::run_program("/usr/bin/desktop-file-validate", {entry.string()}, {});
        EXPECT_EQ(checked.exit_code, 0);
        EXPECT_EQ(checked.out + checked.err, "") << entry;
    }

    auto uninstall = run_launcher({"uninstall", "--quiet"}, env);
    ASSERT_EQ(uninstall.exit_code, 0) << uninstall.err;
    for (const auto& icon : icons) EXPECT_FALSE(fs::exists(icon)) << icon;
    std::vector<std::string> left;
    // Everything below the store's root is listed by relative path, so an empty folder left by a
    // removed key would show up as well. The list is sorted because a directory is walked in no
    // fixed order.
    for (const auto& entry : fs::recursive_directory_iterator(store.root()))
        left.push_back(fs::relative(entry.path(), store.root()).string());
    std::sort(left.begin(), left.end());
    // Only the store's lock, which a setup starting now may be waiting on.
    EXPECT_EQ(left, std::vector<std::string>{"@store.lock"});
}

// Setups run at once into different folders leave one run's installation:
// both keys name its folder and the menu entry starts its program, so the
// uninstall that follows takes all of it away.
TEST_F(QuietSetup, SetupsAtOnceLeaveOneRunsInstallation) {
    // Two runs suffice to mix, and each copies the whole program.
    const std::vector<fs::path> dirs = {base / "a", base / "b"};
    // Finds one value of a key by its name; a missing key or value gives "(none)", which reads
    // clearly in a failed comparison.
    const auto text = [&](std::string_view key, std::string_view name) {
        for (const auto& value : values(key))
            if (value.name == name) return std::get<std::string>(value.data);
        return std::string("(none)");
    };
    // Nothing is uninstalled between the rounds, so the second and third also run over an
    // installation that is already there.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::vector<std::string>> runs;
        for (const auto& d : dirs) runs.push_back({"setup", "--quiet", "--dir", d.string()});
        // Both runs must succeed: the one whose installation is replaced doesn't report an error.
        for (const auto& ran : support::run_together(startup_test::launcher_path(), runs, setup_env()))
            ASSERT_EQ(ran.exit_code, 0) << ran.err;
        // Either folder may be the one that remains, so the test takes the name from this key and
        // holds the other key and the menu entry to it. A mix, such as InstallDir in a and
        // DisplayIcon in b, fails.
        const fs::path installed = text(install::launcher_key, "InstallDir");
        EXPECT_EQ(text(install::uninstall_key, "InstallLocation"), installed.string());
        EXPECT_EQ(text(install::uninstall_key, "DisplayIcon"), (installed / "torvane-launcher").string() + ",0");
        const auto entry = platform::read_text(menu_shortcut).value_or("");
        // An unreadable menu entry becomes an empty text, in which the line isn't found. The line
        // breaks keep a longer path from matching.
        EXPECT_NE(entry.find("\nTryExec=" + (installed / "torvane-launcher").string() + "\n"), std::string::npos)
            << entry;
    }
    // The folder has to be read before the uninstall, which deletes the key it is read from.
    const fs::path installed = text(install::launcher_key, "InstallDir");
    auto uninstall = run_launcher({"uninstall", "--quiet"}, env);
    EXPECT_EQ(uninstall.exit_code, 0) << uninstall.err;
    EXPECT_FALSE(fs::exists(installed / "torvane-launcher"));
    EXPECT_FALSE(fs::exists(menu_shortcut));
    EXPECT_FALSE(key_exists(install::launcher_key));
}

// Puts one file into each of three places: the launcher root, which --remove-data takes, the game
// root, which it must leave, and the install folder, where a file that setup didn't put there must
// survive.
TEST_F(QuietSetup, RemovingDataTakesTheLauncherRootButNeverTheGameRoot) {
    ASSERT_EQ(run_launcher({"setup", "--quiet", "--dir", folder.string()}, setup_env()).exit_code, 0);
    ASSERT_TRUE(platform::write_atomically(launcher / "settings.json", "{}"));
    ASSERT_TRUE(platform::write_atomically(base / "torvane" / "torvane-player.txt", "name: Kit\n"));
    // A file of the user's keeps the install folder, and it is the one item left.
    ASSERT_TRUE(platform::write_atomically(folder / "notes.txt", "mine"));

    auto uninstall = run_launcher({"uninstall", "--remove-data", "--quiet"}, env);
    // An install folder that can't be removed because of the user's file is reported but doesn't
    // fail the uninstall; the program itself is gone all the same.
    EXPECT_EQ(uninstall.exit_code, 0);
    EXPECT_EQ(uninstall.out, "");
    EXPECT_EQ(uninstall.err, "Not removed: " + folder.string() + ": Directory not empty (os error 39)\n");
    EXPECT_FALSE(fs::exists(launcher));
    EXPECT_FALSE(fs::exists(program));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::exists(base / "torvane" / "torvane-player.txt"));
}

// The data goes only while no other launcher holds its shared lock on the
// data location: with one running, the data stays and the item says why.
TEST_F(QuietSetup, RemovingDataWaitsForTheOtherLaunchersLock) {
    auto with_location = env;
    with_location.erase("TORVANE_HOME");  // so the data location is in use, with its lock
    const fs::path location = base / "config" / "location" / "location.json";
    with_location["TORVANE_LAUNCHER_LOCATION_FILE"] = location.string();
    with_location["TORVANE_TEST_LOCK_WAIT_MS"] = "300";
    // Copied only after the location settings are in, so that setup and uninstall work with the
    // same data location.
    auto setup_with = with_location;
    setup_with["TORVANE_LAUNCHER_SETUP"] = "1";
    ASSERT_EQ(run_launcher({"setup", "--quiet", "--dir", folder.string()}, setup_with).exit_code, 0);
    ASSERT_TRUE(platform::write_atomically(launcher / "settings.json", "{}"));
    {
        // The test's own process plays the running launcher here. The lock is held until the end
        // of this block, and the second uninstall below depends on its release there.
        auto running = data_location::open_migration_lock(location, platform::LockMode::Shared);
        ASSERT_TRUE(running) << running.error().message();
        auto uninstall = run_launcher({"uninstall", "--quiet", "--remove-data"}, with_location);
        // Data that was asked to go but had to stay makes the exit code 1, unlike the leftover
        // install folder in the test above.
        EXPECT_EQ(uninstall.exit_code, 1);
        EXPECT_EQ(uninstall.err, "Not removed: Cannot lock " + (location.parent_path() / "migration.lock").string() +
                                     ": lock acquisition failed because the operation would block; close other "
                                     "launchers and stop games/builds before retrying\n");
        EXPECT_TRUE(fs::exists(launcher / "settings.json"));
        // The lock protects the data only: the program is removed even though the data stays.
        EXPECT_FALSE(fs::exists(program));
    }
    // The first uninstall took the program away, so it is installed again; otherwise the second
    // would end with "not installed" and never reach the data.
    ASSERT_EQ(run_launcher({"setup", "--quiet", "--dir", folder.string()}, setup_with).exit_code, 0);
    auto uninstall = run_launcher({"uninstall", "--quiet", "--remove-data"}, with_location);
    EXPECT_EQ(uninstall.exit_code, 0) << uninstall.err;
    EXPECT_FALSE(fs::exists(launcher));
}

// The game root lies inside the launcher root here, under two spellings that don't begin with the
// launcher's path. Comparing the paths as text would miss that, and removing the launcher root
// would take the saves along.
TEST_F(QuietSetup, RemovingDataNeverTakesTheSavesReachedThroughALinkOrDotDot) {
    const fs::path saves = launcher / "game" / "saves" / "world.dat";
    // The folder x must exist, because the system resolves x/.. only through a real folder.
    fs::create_directories(base / "x");
    fs::create_directory_symlink(launcher / "game", base / "game-link");
    // The second path goes into x, back out to base and on to torvane-launcher/game, so it ends in
    // the same folder as the link.
    for (const fs::path& game : {base / "game-link", base / "x" / ".." / "torvane-launcher" / "game"}) {
        SCOPED_TRACE(game.string());
        // Each round installs anew, since the uninstall of the round before removed the program.
        ASSERT_EQ(run_launcher({"setup", "--quiet", "--dir", folder.string()}, setup_env()).exit_code, 0);
        fs::create_directories(saves.parent_path());
        ASSERT_TRUE(platform::write_atomically(saves, "world"));
        auto with = env;
        with["TORVANE_HOME"] = game.string();
        auto uninstall = run_launcher({"uninstall", "--quiet", "--remove-data"}, with);
        EXPECT_EQ(uninstall.exit_code, 1);
        // The launcher root is refused as a whole, rather than emptied around the game folder, and
        // that makes the exit code 1.
        EXPECT_EQ(uninstall.err, "Not removed: " + launcher.string() + " (not the launcher's own folder)\n");
        EXPECT_EQ(platform::read_bytes(saves).value_or(""), "world");
        // Refusing the data doesn't hold back the rest of the uninstall.
        EXPECT_FALSE(fs::exists(program));
    }
}

TEST_F(QuietSetup, OnlyASetupBuildInstallsAndAFailedStepExitsOne) {
    // Not a setup build: "setup" is left to the command line, which has no such command.
    auto plain = run_launcher({"setup", "--quiet", "--dir", folder.string()}, env);
    EXPECT_EQ(plain.exit_code, 2);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(key_exists(install::launcher_key));

    ASSERT_TRUE(platform::write_atomically(base / "file", "x"));
    // The --dir given is a regular file, so no folder can be made below it and the system answers
    // with error 20. The message names the full install folder, with the launcher's name already
    // added.
    auto failed = run_launcher({"setup", "--quiet", "--dir", (base / "file").string()}, setup_env());
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, (base / "file" / "Lumeric Launcher").string() + ": Not a directory (os error 20)\n");
    // A setup that fails while making its folder must leave no registration, or an uninstall would
    // later find an installation that isn't there.
    EXPECT_FALSE(key_exists(install::launcher_key));

    // A failing shortcut names its path once.
    fs::create_directories(base / "data");
    // A regular file takes the place of the applications folder. Its parent is made first, so the
    // menu shortcut is the step that fails, not the install folder.
    ASSERT_TRUE(platform::write_atomically(base / "data" / "applications", "x"));
    auto shortcut = run_launcher({"setup", "--quiet", "--dir", (base / "apps").string()}, setup_env());
    EXPECT_EQ(shortcut.exit_code, 1);
    EXPECT_EQ(shortcut.err, menu_shortcut.string() + ": Not a directory (os error 20)\n");
}

}  // namespace
