/*
 * Installs and removes the desktop menu entry in a temporary data folder and checks the files on
 * disk. The MenuEntry fixture points HOME and XDG_DATA_HOME into its own folder, so
 * install_menu_entry, remove_menu_entry and menu_data_folder work there. The tests share
 * menu_paths as the full list of files an installation leaves. They cover repeated and changed
 * installations, removal, the fallback data folder, a file error and two processes writing at
 * once.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "shortcut/shortcut.hpp"
#include "support/scoped.hpp"
#include "validate.hpp"

namespace fs = std::filesystem;

namespace {

class MenuEntry : public ::testing::Test {
protected:
    // The paths are built from dir, so dir has to stay declared above env: members are constructed
    // in the order of their declaration.
    MenuEntry()
        : env({{"HOME", (dir / "home").string()},
               {"XDG_DATA_HOME", (dir / "data").string()},
               {"TORVANE_LAUNCHER_DESKTOP_EXEC", std::nullopt},
               {"APPIMAGE", std::nullopt}}) {}
    // Dereferences the lookup without a test, so the path must exist.
    std::int64_t modified(const fs::path& path) { return platform::entry_info(path)->modified_ns; }
    support::TempDir dir;
    support::ScopedEnv env;
    fs::path data() const { return dir / "data"; }
};

// Paths relative to the data folder. A file added to the installation belongs here too, or neither
// its creation nor its removal is checked.
const std::vector<std::string> menu_paths = {
    "applications/torvane-launcher.desktop", "applications/torvane.desktop",
    "icons/hicolor/16x16/apps/torvane.png",  "icons/hicolor/24x24/apps/torvane.png",
    "icons/hicolor/32x32/apps/torvane.png",  "icons/hicolor/48x48/apps/torvane.png",
    "icons/hicolor/64x64/apps/torvane.png",  "icons/hicolor/128x128/apps/torvane.png",
    "icons/hicolor/256x256/apps/torvane.png", "icons/hicolor/512x512/apps/torvane.png",
    "icons/hicolor/scalable/apps/torvane.svg",
};

TEST_F(MenuEntry, WritesTheFilesOnceAndValidEntries) {
    auto made = shortcut::install_menu_entry("/opt/t l/torvane-launcher");
    ASSERT_TRUE(made) << made.error().message();
    // The value tells whether anything was written; a failure would be an error instead.
    EXPECT_TRUE(*made);
    for (const auto& path : menu_paths) EXPECT_TRUE(fs::is_regular_file(data() / path)) << path;

    const fs::path launcher = data() / "applications" / "torvane-launcher.desktop";
    // The program path holds a space, which shows the difference between the two keys: Exec is a
    // command line and quotes it, TryExec is a plain path and does not.
    EXPECT_EQ(*platform::read_bytes(launcher),
              "[Desktop Entry]\nType=Application\nName=Torvane\nGenericName=Game launcher\n"
              "Comment=Install, prepare and play Torvane, Minecraft: Java Edition 26.3 rewritten in Rust\n"
              "Exec=\"/opt/t l/torvane-launcher\"\nTryExec=/opt/t l/torvane-launcher\nIcon=torvane\n"
              "Terminal=false\nCategories=Game;\nStartupWMClass=torvane-launcher\n");
    auto game = platform::read_bytes(data() / "applications" / "torvane.desktop");
    EXPECT_EQ(game->size(), 215u);
    EXPECT_TRUE(game->ends_with("NoDisplay=true\r\n"));
    auto check = test_exec::validate_desktop_file(launcher);
    EXPECT_EQ(check.status, 0) << check.output;
    auto png = platform::read_bytes(data() / "icons/hicolor/48x48/apps/torvane.png");
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // A PNG has its width and height as big-endian 32-bit numbers at offsets 16 and 20, right
    // after the signature and the IHDR chunk's length and type. 0x30 is 48.
    EXPECT_EQ(png->substr(16, 8), std::string("\0\0\0\x30\0\0\0\x30", 8));  // 48 x 48

    // Times are taken before the second installation, so that a rewrite with the same content
    // would still show up.
    const auto stamp = modified(launcher);
    const auto icon_stamp = modified(data() / "icons/hicolor/512x512/apps/torvane.png");
    auto again = shortcut::install_menu_entry("/opt/t l/torvane-launcher");
    ASSERT_TRUE(again);
    EXPECT_FALSE(*again);
    EXPECT_EQ(modified(launcher), stamp);

    // A new program path changes the launcher entry, while the icon keeps its old time: files are
    // compared one by one, not rewritten as a set.
    auto moved = shortcut::install_menu_entry("/elsewhere/torvane-launcher");
    ASSERT_TRUE(moved);
    EXPECT_TRUE(*moved);
    EXPECT_NE(platform::read_text(launcher)->find("Exec=\"/elsewhere/torvane-launcher\"\n"), std::string::npos);
    EXPECT_EQ(modified(data() / "icons/hicolor/512x512/apps/torvane.png"), icon_stamp);
}

TEST_F(MenuEntry, RemovingTakesTheFilesAndLeavesTheFolders) {
    ASSERT_TRUE(shortcut::install_menu_entry("/opt/torvane-launcher"));
    // Another program's entry in the same folder must survive the removal.
    ASSERT_TRUE(platform::write_atomically(data() / "applications" / "other.desktop", "[Desktop Entry]\n"));
    ASSERT_TRUE(shortcut::remove_menu_entry());
    for (const auto& path : menu_paths) EXPECT_FALSE(fs::exists(data() / path)) << path;
    EXPECT_TRUE(fs::exists(data() / "applications" / "other.desktop"));
    // The folder stays although its one file is gone.
    EXPECT_TRUE(fs::is_directory(data() / "icons/hicolor/16x16/apps"));
    EXPECT_TRUE(shortcut::remove_menu_entry());  // nothing left: still fine
}

TEST_F(MenuEntry, ARelativeDataHomeFallsBackToTheHomeFolder) {
    // A relative XDG_DATA_HOME is ignored in favour of .local/share under HOME.
    env.set("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(shortcut::menu_data_folder(), dir / "home" / ".local" / "share");
    ASSERT_TRUE(shortcut::install_menu_entry("/opt/torvane-launcher"));
    EXPECT_TRUE(fs::exists(dir / "home/.local/share/applications/torvane-launcher.desktop"));
}

TEST_F(MenuEntry, AFileErrorNamesTheDataFolder) {
    // A regular file stands where the data folder should be, so creating folders below it fails
    // with ENOTDIR, which is 20 on Linux. The message names the data folder and not the file that
    // was being written.
    ASSERT_TRUE(platform::write_atomically(dir / "blocker", "x"));
    env.set("XDG_DATA_HOME", (dir / "blocker").string());
    auto failed = shortcut::install_menu_entry("/opt/torvane-launcher");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), (dir / "blocker").string() + ": Not a directory (os error 20)");
}

// Two desktop-entry runs at once share the prescribed "torvane-tmp" names.
TEST_F(MenuEntry, TwoProcessesInstallingAtOnceBothSucceed) {
    std::vector<pid_t> children;
    for (int n = 0; n < 2; ++n) {
        // Both children inherit the fixture's environment and so write into the same data folder.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit on both paths. A normal return would run the fixture's
        // destructors and delete the folder under the other processes, and would carry on with the
        // remaining tests.
        if (pid == 0) {
            // In even rounds child 0 installs program a and child 1 program b; in odd rounds they
            // swap. Neither child installs the same path twice running.
            for (int round = 0; round < 20; ++round) {
                // Alternate programs so every run has files to write.
                const char* program = round % 2 == n ? "/opt/a/torvane-launcher" : "/opt/b/torvane-launcher";
                auto made = shortcut::install_menu_entry(program);
                if (!made) {
                    std::fprintf(stderr, "%s\n", made.error().message().c_str());
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    // Both children have to be finished before the folder is inspected, or a temporary file still
    // in use would count as left over.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const auto& path : menu_paths) EXPECT_TRUE(fs::is_regular_file(data() / path)) << path;
    for (const auto& entry : fs::recursive_directory_iterator(data()))
        EXPECT_NE(entry.path().extension(), ".torvane-tmp") << entry.path();
}

}  // namespace
