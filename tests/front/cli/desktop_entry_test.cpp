// The built launcher's `desktop-entry` command: the applications-menu files
// under XDG_DATA_HOME and the `desktop_entry` setting it records first.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/locks.hpp"
#include "process.hpp"

namespace fs = std::filesystem;
using cli_test::Ran;
using cli_test::run_launcher;

namespace {

// A file that can't be opened gives an empty string and no error, which setting() relies on before
// settings.json exists. Binary mode keeps the bytes as they are for the PNG check.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Members are initialised in the order they are declared, and each builds on those before it:
// `base` needs `dir`, `data` and `launcher` need `base`, and `env` needs all three paths. Keep
// that order when adding one. GoogleTest makes a new fixture per test, so the tests share no
// folder.
class DesktopEntry : public ::testing::Test {
protected:
    cli_test::TempDir dir;
    // Links in the temporary path are resolved up front, because the tests compare whole error
    // messages that contain these paths.
    fs::path base = fs::canonical(dir.path());
    fs::path data = base / "data";
    fs::path launcher = base / "torvane-launcher";
    // The folders all lie under `base`, so a run finds its menu, settings and trash there. The
    // executable path has a space in it on purpose of the quoting check on the `Exec` line.
    std::map<std::string, std::string> env = {
        {"HOME", (base / "home").string()},
        {"XDG_DATA_HOME", data.string()},
        {"XDG_CONFIG_HOME", (base / "config").string()},
        {"TORVANE_HOME", (base / "torvane").string()},
        {"TORVANE_LAUNCHER_HOME", launcher.string()},
        {"TORVANE_LAUNCHER_TRASH", (base / "trash").string()},
        {"TORVANE_LAUNCHER_DESKTOP_EXEC", "/opt/My Games/torvane-launcher"},
    };
    // Eleven paths relative to `data`: two menu entries, eight PNG sizes and one SVG. The tests
    // walk this list to check writing, leaving alone and removing, so a new icon size has to be
    // added here to be covered.
    const std::vector<fs::path> files = [] {
        std::vector<fs::path> list = {"applications/torvane-launcher.desktop", "applications/torvane.desktop"};
        for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
            list.push_back(fs::path("icons/hicolor") / size / "apps" / "torvane.png");
        list.push_back("icons/hicolor/scalable/apps/torvane.svg");
        return list;
    }();
    // Searches the raw text and does not parse it, so it depends on the exact spacing
    // `"desktop_entry": true`. A missing file and a file without the key both give "unset".
    std::string setting() const {
        const std::string text = read(launcher / "settings.json");
        if (text.find("\"desktop_entry\": true") != std::string::npos) return "true";
        if (text.find("\"desktop_entry\": false") != std::string::npos) return "false";
        return "unset";
    }
};

TEST_F(DesktopEntry, WritesTheMenuFilesOnceAndRemovesThem) {
    Ran first = run_launcher({"desktop-entry"}, env);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.out, "Torvane is in the applications menu.\n");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(setting(), "true");
    for (const auto& file : files) EXPECT_TRUE(fs::is_regular_file(data / file)) << file;
    // `Exec` is a command line, so the path with a space is quoted, while `TryExec` holds a single
    // path and stays bare. The comparison is exact, so a change to a key, its order or the wording
    // must be made here too.
    EXPECT_EQ(read(data / "applications/torvane-launcher.desktop"),
              "[Desktop Entry]\nType=Application\nName=Torvane\nGenericName=Game launcher\n"
              "Comment=Install, prepare and play Torvane, Minecraft: Java Edition 26.3 rewritten in Rust\n"
              "Exec=\"/opt/My Games/torvane-launcher\"\nTryExec=/opt/My Games/torvane-launcher\nIcon=torvane\n"
              "Terminal=false\nCategories=Game;\nStartupWMClass=torvane-launcher\n");
    // Only the length of the second entry is checked, so an edit to its text that changes the byte
    // count must change this number.
    EXPECT_EQ(read(data / "applications/torvane.desktop").size(), 215u);
    // These are the eight bytes that open a PNG file. The escape `\x89` ends at the P, since P is
    // not a hexadecimal digit.
    EXPECT_TRUE(read(data / "icons/hicolor/16x16/apps/torvane.png").starts_with("\x89PNG\r\n\x1a\n"));

    // Write times are taken between the two runs and in the order of `files`, so times[i] belongs
    // to files[i]. The second run must leave files that are already right untouched, while still
    // reporting success.
    std::vector<fs::file_time_type> times;
    for (const auto& file : files) times.push_back(fs::last_write_time(data / file));
    Ran second = run_launcher({"desktop-entry"}, env);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(second.out, "Torvane is in the applications menu.\n");
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(fs::last_write_time(data / files[i]), times[i]) << files[i];

    Ran removed = run_launcher({"desktop-entry", "--remove"}, env);
    EXPECT_EQ(removed.exit_code, 0) << removed.err;
    EXPECT_EQ(removed.out, "Removed Torvane from the applications menu.\n");
    EXPECT_EQ(removed.err, "");
    // Removing records an explicit "false" and does not drop the key, so a refusal stays distinct
    // from "unset".
    EXPECT_EQ(setting(), "false");
    for (const auto& file : files) EXPECT_FALSE(fs::exists(data / file)) << file;
    EXPECT_TRUE(fs::is_directory(data / "icons/hicolor/scalable/apps"));  // folders stay

    // Removing once more, with no files left, still succeeds, and the JSON reports the setting and
    // not whether something was deleted.
    Ran nothing = run_launcher({"desktop-entry", "--remove", "--json"}, env);
    EXPECT_EQ(nothing.exit_code, 0) << nothing.err;
    EXPECT_EQ(nothing.out, "{\n  \"desktop_entry\": false\n}\n");
}

TEST_F(DesktopEntry, TheSettingIsSavedFirst) {
    // The setting can't be saved: the menu is not touched.
    std::ofstream(base / "not-a-folder") << "x";
    auto blocked = env;
    // The launcher folder is a regular file here, so settings.json can't be created beneath it.
    // `data` still points at the usual place, which lets the last check show that no menu folder
    // was made.
    blocked["TORVANE_LAUNCHER_HOME"] = (base / "not-a-folder").string();
    Ran unsaved = run_launcher({"desktop-entry"}, blocked);
    EXPECT_EQ(unsaved.exit_code, 1);
    EXPECT_EQ(unsaved.out, "");
    // Compared up to the colon only, because the system's own reason follows.
    EXPECT_TRUE(unsaved.err.starts_with("error: " + (base / "not-a-folder" / "settings.json").string() + ": "))
        << unsaved.err;
    EXPECT_FALSE(fs::exists(data / "applications"));

    // The menu can't be changed: the saved setting stays saved.
    fs::create_directories(data / "applications/torvane-launcher.desktop/inside");
    // A folder with something in it stands where the menu file belongs, so it can't be removed as
    // a file. The message names the data folder, not the entry that blocked it.
    Ran failed = run_launcher({"desktop-entry", "--remove"}, env);
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "error: " + data.string() + ": Is a directory (os error 21)\n");
    // Was unset before this run, so "false" proves that the setting was written ahead of the
    // failed removal.
    EXPECT_EQ(setting(), "false");
}

TEST_F(DesktopEntry, WritingDuringAMoveFailsWithTheLockProblemAndReadingGoesOn) {
    // A move holds migration.lock exclusively; this launcher reads location.json (one override only).
    const fs::path location = base / "location" / "location.json";
    fs::create_directories(location.parent_path());
    // The result stays in scope to the end of the test so that the lock is still held during the
    // runs below. The folder has to be created first, since the lock file is opened inside it.
    auto move = platform::open_locked(location.parent_path() / "migration.lock", platform::LockMode::Exclusive);
    ASSERT_TRUE(move) << move.error().message();
    auto during = env;
    during["TORVANE_LAUNCHER_LOCATION_FILE"] = location.string();
    // Emptied so that TORVANE_LAUNCHER_HOME is the one folder override left.
    during["TORVANE_HOME"] = "";

    Ran written = run_launcher({"desktop-entry"}, during);
    EXPECT_EQ(written.exit_code, 1);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, "error: Cannot lock " + (location.parent_path() / "migration.lock").string() +
                               ": lock acquisition failed because the operation would block; close other launchers "
                               "and stop games/builds before retrying\n");
    // The lock is met before either write, so both the setting and the menu stay as they were.
    EXPECT_FALSE(fs::exists(launcher / "settings.json"));
    EXPECT_FALSE(fs::exists(data / "applications"));

    // `--version` and `completions` change nothing on disk, so a move in progress must not stop
    // them.
    Ran version = run_launcher({"--version"}, during);
    EXPECT_EQ(version.exit_code, 0) << version.err;
    EXPECT_FALSE(version.out.empty());
    Ran completions = run_launcher({"completions", "bash"}, during);
    EXPECT_EQ(completions.exit_code, 0) << completions.err;
    EXPECT_FALSE(completions.out.empty());
}

}  // namespace
