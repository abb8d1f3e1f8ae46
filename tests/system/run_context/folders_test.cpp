/*
 * Checks where a run finds its launcher, game and build folders, and the smaller path helpers
 * around them. The fixture points the environment at a temporary folder; each call of folders()
 * reads the overrides afresh, while state lives on until a test replaces it. The tests thus change
 * a variable or location.json and ask again, going from overrides through the location file to the
 * defaults. The rest covers the build root moved for the tools' sake, the pinned game version, and
 * the paths of the running program.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "data_location/data_location.hpp"
#include "platform/files.hpp"
#include "run_context/run_context.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using data_location::Roots;

namespace {

void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// Bears the same name as the class under test, which is therefore written run_context::Folders
// throughout.
class Folders : public ::testing::Test {
protected:
    support::TempDir dir;
    fs::path base = fs::canonical(dir.path());
    fs::path location = base / "loc" / "location.json";
    // The roots location.json will name. They exist only after name_roots(), so a test starts with
    // the defaults.
    Roots named{base / "nl", base / "ng", base / "nb"};
    support::ScopedEnv env{{"TORVANE_LAUNCHER_LOCATION_FILE", location.string()},
                           {"TORVANE_LAUNCHER_HOME", std::nullopt},
                           {"TORVANE_HOME", std::nullopt},
                           {"XDG_DATA_HOME", (base / "data").string()},
                           {"XDG_CACHE_HOME", (base / "cache").string()}};
    // Held by pointer so that a test can replace it, which plays the part of a new start of the
    // launcher.
    std::unique_ptr<data_location::State> state = std::make_unique<data_location::State>();
    // As start-up makes them: the overrides read from the environment now.
    run_context::Folders folders() const {
        // Built anew on each call, so an env.set() in a test takes effect from the next folders()
        // on.
        return run_context::Folders(state.get(), data_location::read_overrides());
    }
    void name_roots() {
        for (const auto* root : {&named.launcher, &named.game, &named.build}) fs::create_directories(*root);
        fs::create_directories(location.parent_path());
        data_location::write_location(location, named).value();
    }
};

TEST_F(Folders, EnvironmentThenLocationThenDefaults) {
    EXPECT_EQ(folders().launcher_home(), base / "data" / "torvane-launcher");
    EXPECT_EQ(folders().game_home(), base / "data" / "torvane");
    // Without a build root of its own, the build uses the launcher's folder.
    EXPECT_EQ(folders().build_root(), base / "data" / "torvane-launcher");

    name_roots();
    state = std::make_unique<data_location::State>();  // a new run reads location.json again
    EXPECT_EQ(folders().launcher_home(), named.launcher);
    EXPECT_EQ(folders().game_home(), named.game);
    EXPECT_EQ(folders().build_root(), named.build);

    // An empty variable counts as unset; a set launcher home ignores the named build root.
    env.set("TORVANE_HOME", "");
    env.set("TORVANE_LAUNCHER_HOME", (base / "own").string());
    // The empty TORVANE_HOME does not hide location.json, so the named game root still applies.
    EXPECT_EQ(folders().game_home(), named.game);
    EXPECT_EQ(folders().launcher_home(), base / "own");
    // Taking named.build here would mix the files of two installations; the build root follows the
    // overridden launcher home instead.
    EXPECT_EQ(folders().build_root(), base / "own");
    EXPECT_EQ(folders().versions(), base / "own" / "versions");
    EXPECT_EQ(folders().version("v1.2"), base / "own" / "versions" / "v1.2");
    EXPECT_EQ(folders().launcher_update(), base / "own" / ".launcher-update");
}

TEST_F(Folders, ABrokenLocationFileFallsBackSilently) {
    put(location, "{");
    // The "{" does not parse, and the defaults apply as if there were no file.
    EXPECT_EQ(folders().launcher_home(), base / "data" / "torvane-launcher");
}

TEST_F(Folders, ABuildRootTheToolsCannotUseMovesToTheCacheUnderANameOfItsOwn) {
    // Homes the build tools refuse, and one that differs from the first only by a letter.
    const fs::path homes[] = {base / "Donn\xc3\xa9" "es" / "torvane-launcher", base / "with space" / "torvane-launcher",
                              base / "Donn\xc3\xa9" "e" / "torvane-launcher"};
    std::set<fs::path> roots;
    for (const auto& home : homes) {
        SCOPED_TRACE(home.string());
        env.set("TORVANE_LAUNCHER_HOME", home.string());
        const auto root = folders().build_root();
        // All three homes end in "torvane-launcher", so a name made from the last component alone
        // would give them one shared folder.
        EXPECT_EQ(root.parent_path(), base / "cache");
        const std::string name = root.filename().string();
        EXPECT_TRUE(name.starts_with("torvane-launcher-")) << name;
        EXPECT_EQ(name.size(), std::string_view("torvane-launcher-").size() + 8) << name;
        // The prefix is 17 characters long, so the search starts at the eight digits after it;
        // npos means that all of them are lowercase hex.
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 17), std::string::npos) << name;
        EXPECT_TRUE(run_context::is_toolchain_safe_path(root));
        // Asking for the build root also creates the folder, so the caller can use it at once.
        EXPECT_TRUE(fs::is_directory(root));
        EXPECT_EQ(folders().build_root(), root);  // the same on every call
        roots.insert(root);
    }
    // A set drops duplicates, so three entries for three homes mean that no two share a build
    // root.
    EXPECT_EQ(roots.size(), std::size(homes));
}

TEST_F(Folders, MinecraftPinAndMarkers) {
    env.set("TORVANE_LAUNCHER_HOME", base.string());
    const auto folder = folders().version("v1");
    // The version folder has no research-lock.json yet, so the built-in version is used.
    EXPECT_EQ(run_context::client_resources_dir(folder), folder / ".local/torvane-client" / "26.3");
    // A version that is no string is treated like a missing one, not as an error.
    put(folder / "research-lock.json", R"({"minecraft": {"version": 5}})");
    EXPECT_EQ(run_context::read_minecraft_pin(folder), "26.3");
    put(folder / "research-lock.json", R"({"minecraft": {"version": "1.21.4"}})");
    EXPECT_EQ(folders().prepared_resources("v1"), folder / ".local/torvane-client" / "1.21.4");
    EXPECT_FALSE(folders().has_auto_installed_marker("v1"));
    fs::create_directories(folder / ".auto-installed");
    EXPECT_FALSE(folders().has_auto_installed_marker("v1"));  // a folder is no marker
}

TEST(ProgramPaths, BundlesManagedInstallsAndVerbatimPrefixes) {
    EXPECT_EQ(run_context::app_bundle_of("/Applications/Lumeric.app/Contents/MacOS/torvane-launcher"),
              fs::path("/Applications/Lumeric.app"));
    // The ".app" ending is matched with its letter case, so ".APP" is no bundle.
    EXPECT_EQ(run_context::app_bundle_of("/Applications/X.APP/Contents/MacOS/torvane-launcher"), std::nullopt);
    // Prefixes match whole components: /usr is managed, but /usrlocal only begins with the same
    // letters. /usr/local is an exception, since by convention it belongs to the administrator and
    // not the package manager.
    for (auto [path, managed] : {std::pair{"/usr/local/bin/torvane-launcher", false},
                                 std::pair{"/usr/bin/torvane-launcher", true}, std::pair{"/usrlocal/x", false},
                                 std::pair{"/nix/store/abc/bin/x", true}, std::pair{"/app/bin/x", true},
                                 std::pair{"/home/me/x", false}})
        EXPECT_EQ(run_context::is_managed_path(path), managed) << path;
    EXPECT_EQ(run_context::strip_verbatim_prefix("\\\\?\\C:\\Games"), fs::path("C:\\Games"));
    // The prefix is removed only before a drive letter. Without it "UNC\server\share" would be an
    // ordinary relative path.
    EXPECT_EQ(run_context::strip_verbatim_prefix("\\\\?\\UNC\\server\\share"), fs::path("\\\\?\\UNC\\server\\share"));
    EXPECT_EQ(run_context::strip_verbatim_prefix("/plain"), fs::path("/plain"));
    // White space is trimmed at both ends, and the byte 0xff, which is not valid UTF-8, becomes
    // the replacement character U+FFFD.
    EXPECT_EQ(run_context::process_output_text("  out\xff \n"), "out\xef\xbf\xbd");
    // The running program is this test binary.
    EXPECT_TRUE(run_context::current_exe_path().is_absolute());
    // Ties the test to the name of its binary; renaming the build target means changing this too.
    EXPECT_EQ(run_context::current_exe_path().filename(), "run_context_tests");
    EXPECT_TRUE(fs::is_regular_file(run_context::current_exe_path()));
}

TEST(ProgramPaths, TheInstallPathIsTheAppImageWhenTheProgramRunsFromOne) {
    support::TempDir dir;
    put(dir / "Launcher.AppImage", "elf");
    // APPDIR is set to the folder of this test program, so the program counts as running from the
    // mounted image.
    support::ScopedEnv env{{"APPDIR", run_context::current_exe_path().parent_path().string()},
                           {"APPIMAGE", (dir / "Launcher.AppImage").string()}};
    EXPECT_EQ(run_context::launcher_install_path(), dir / "Launcher.AppImage");
    // APPIMAGE is still set but no longer enough: a program started from some other AppImage may
    // inherit it, so without a matching APPDIR the program's own path is used.
    env.set("APPDIR", std::nullopt);
    EXPECT_EQ(run_context::launcher_install_path(), run_context::current_exe_path());
}

}  // namespace
