/*
 * Installs the launcher into throwaway folders and checks what lands on disk and in the registry
 * store. The fixture points the home, data, desktop and temporary folders into one temp directory,
 * so the tests can read back each shortcut and leftover without touching the user's own. The
 * program being installed is the running executable, which here is the test binary itself. The
 * tests then follow one path: call the installer, then compare the copied files, the desktop
 * entries and the registration, or the refusal's exact message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "i18n/i18n.hpp"
#include "install/install.hpp"
#include "support/scoped.hpp"
#include "platform/files.hpp"
#include "platform/registry.hpp"

namespace fs = std::filesystem;
using install::SetupStep;

namespace {

class InstallLauncher : public ::testing::Test {
protected:
    // The variables are built from dir, which works because dir is declared before env and members
    // are initialised in declaration order.
    InstallLauncher()
        : env({{"HOME", (dir / "home").string()},
               {"XDG_DATA_HOME", (dir / "data").string()},
               {"TORVANE_LAUNCHER_DESKTOP", (dir / "Desktop").string()},
               {"TMPDIR", (dir / "tmp").string()}}) {
        // The standard temp_directory_path reports an error when TMPDIR names something that is
        // not a directory, so the folder is made before a test runs.
        fs::create_directories(dir / "tmp");
    }
    // Keep this the first member: env and store both take paths from it, and it is destroyed after
    // them.
    support::TempDir dir;
    support::ScopedEnv env;
    platform::registry::Store store{dir / "registry"};
};

TEST_F(InstallLauncher, CopiesMakesShortcutsRegistersAndReportsItsSteps) {
    std::vector<std::pair<SetupStep, float>> reports;
    const fs::path folder = dir / "Programs" / "Lumeric Launcher";
    // The third argument asks for the desktop shortcut; the callback records each step with its
    // fraction of the whole.
    auto installed = install::install_launcher(store, folder, true, [&](SetupStep s, float f) { reports.emplace_back(s, f); });
    ASSERT_TRUE(installed) << installed.error().message();
    EXPECT_EQ(*installed, folder / "torvane-launcher");
    // Comparing the whole list fixes the order, the number of reports and the exact fractions.
    // Registering is reported twice, at 0.85 when it begins and at 1.0 at the end.
    EXPECT_EQ(reports, (std::vector<std::pair<SetupStep, float>>{{SetupStep::CopyingFiles, 0.05f},
                                                                 {SetupStep::MakingShortcuts, 0.6f},
                                                                 {SetupStep::RegisteringWithWindows, 0.85f},
                                                                 {SetupStep::RegisteringWithWindows, 1.0f}}));
    // The copy has the size of the running binary, since that is the file the installer copies.
    EXPECT_EQ(fs::file_size(*installed), fs::file_size("/proc/self/exe"));
    EXPECT_NE(fs::status(*installed).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(install::installed_program_path(store), *installed);

    // The path holds a space, so Exec needs it in quotes, while TryExec takes the bare path. The
    // text is compared byte for byte, so a new key or another order in the entry has to be
    // repeated here.
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Lumeric Launcher\n"
                              "Comment=Install, prepare and play Torvane, Minecraft: Java Edition 26.3 rewritten in Rust\n"
                              "Exec=\"" +
                              installed->string() + "\"\nTryExec=" + installed->string() +
                              "\nIcon=torvane\nTerminal=false\nCategories=Game;\nStartupWMClass=torvane-launcher\n";
    EXPECT_EQ(*platform::read_bytes(dir / "data" / "applications" / "Lumeric Launcher.desktop"), entry);
    EXPECT_EQ(*platform::read_bytes(dir / "Desktop" / "Lumeric Launcher.desktop"), entry);
}

TEST_F(InstallLauncher, TheTranslatorFolderInUseIsCopiedWholeAndReplacedWhole) {
    const fs::path source = dir / "translator", folder = dir / "Lumeric Launcher";
    fs::create_directories(source / "node_modules" / "b");
    ASSERT_TRUE(platform::write_atomically(source / "translate.mjs", "one"));
    ASSERT_TRUE(platform::write_atomically(source / "node_modules" / "b" / "old.js", "x"));
    // Names the folder to copy from and stays set for both installs in this test.
    support::ScopedEnv translator({{"TORVANE_SHADER_TRANSLATOR", source.string()}});
    ASSERT_TRUE(install::install_launcher(store, folder, false));
    EXPECT_EQ(*platform::read_bytes(folder / "wgsl-translator" / "translate.mjs"), "one");
    EXPECT_TRUE(fs::exists(folder / "wgsl-translator" / "node_modules" / "b" / "old.js"));

    // A newer translator replaces the whole folder: nothing of the old one stays, nor any staging copy.
    fs::remove(source / "node_modules" / "b" / "old.js");
    // One file goes, one comes and one changes. Copying over the old folder without clearing it
    // would leave old.js behind and fail below.
    ASSERT_TRUE(platform::write_atomically(source / "node_modules" / "b" / "new.js", "y"));
    ASSERT_TRUE(platform::write_atomically(source / "translate.mjs", "two"));
    ASSERT_TRUE(install::install_launcher(store, folder, false));
    EXPECT_EQ(*platform::read_bytes(folder / "wgsl-translator" / "translate.mjs"), "two");
    EXPECT_TRUE(fs::exists(folder / "wgsl-translator" / "node_modules" / "b" / "new.js"));
    EXPECT_FALSE(fs::exists(folder / "wgsl-translator" / "node_modules" / "b" / "old.js"));
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before the comparison.
    // Exactly two entries means that no staging folder is left beside them.
    std::ranges::sort(entries);
    EXPECT_EQ(entries, (std::vector<std::string>{"torvane-launcher", "wgsl-translator"}));
}

TEST_F(InstallLauncher, WithoutTheDesktopOptionAnOldDesktopShortcutStays) {
    // The comma operator makes the Desktop folder first and then yields the file's path, so the
    // folder exists by the time the write runs.
    ASSERT_TRUE(platform::write_atomically((fs::create_directories(dir / "Desktop"), dir / "Desktop" / "Lumeric Launcher.desktop"), "old"));
    ASSERT_TRUE(install::install_launcher(store, dir / "Lumeric Launcher", false));
    EXPECT_EQ(*platform::read_bytes(dir / "Desktop" / "Lumeric Launcher.desktop"), "old");
    // Installing again over the same folder rewrites it all.
    ASSERT_TRUE(install::install_launcher(store, dir / "Lumeric Launcher", false));
    EXPECT_EQ(install::read_registration(store)->install_dir, dir / "Lumeric Launcher");
}

TEST_F(InstallLauncher, ARelativeFolderIsMadeAbsoluteAndOneNotInUtf8IsRefused) {
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process. It is put back straight after the call,
    // before an assertion can leave the test and strand later tests in a folder that is about to
    // go.
    fs::current_path(dir.path());
    auto installed = install::install_launcher(store, "rel/Lumeric Launcher", true);
    fs::current_path(before);
    ASSERT_TRUE(installed) << installed.error().message();
    const fs::path absolute = fs::absolute(dir.path()) / "rel" / "Lumeric Launcher";
    EXPECT_EQ(*installed, absolute / "torvane-launcher");
    EXPECT_EQ(install::read_registration(store)->install_dir, absolute);
    // The newlines on both sides make this match the whole TryExec line, so a relative path or a
    // longer one would not pass.
    EXPECT_NE(platform::read_bytes(dir / "Desktop" / "Lumeric Launcher.desktop")->find("\nTryExec=" + installed->string() + "\n"),
              std::string::npos);

    // Clears what the first install registered; otherwise the last check would find that entry and
    // could not tell whether the refused install wrote one.
    ASSERT_TRUE(store.delete_key(platform::registry::Hive::CurrentUser, install::launcher_key));
    // The byte E9 opens a three-byte sequence in UTF-8, and no continuation bytes follow it here,
    // so the name is not valid UTF-8.
    const fs::path latin1 = dir / "caf\xe9" / "Lumeric Launcher";
    auto refused = install::install_launcher(store, latin1, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              base::display(latin1) + " cannot be registered exactly: choose a folder whose name is valid UTF-8.");
    // Even the parent folder is absent, so the refusal comes before anything is created.
    EXPECT_FALSE(fs::exists(dir / "caf\xe9"));
    EXPECT_FALSE(install::read_registration(store));
}

TEST_F(InstallLauncher, TheRefusalsComeInTheLanguageSet) {
    // The language is shared by the whole process, so the destructor puts English back for the
    // tests that compare English messages.
    struct German {
        German() { i18n::set_language(3); }  // from its shipped catalogue
        ~German() { i18n::set_language(i18n::english); }
    } german;
    EXPECT_EQ(install::install_launcher(store, "/", true).error().message(), "/ ist kein Ordner zum Installieren.");
    const fs::path latin1 = dir / "caf\xe9";
    EXPECT_EQ(install::install_launcher(store, latin1, false).error().message(),
              base::display(latin1) + " kann nicht genau registriert werden: Wähle einen Ordner, dessen Name gültiges UTF-8 ist.");
}

TEST_F(InstallLauncher, RefusesARootAndClearsOnlyOwnLeftovers) {
    EXPECT_EQ(install::install_launcher(store, "/", true).error().message(), "/ is not a folder to install in.");
    const fs::path tmp = dir / "tmp";
    // Only the first of these may go: it has the prefix with its dash and is a regular file. The
    // second lacks the dash, the third has another name, and the link has a matching name but is
    // not a regular file.
    ASSERT_TRUE(platform::write_atomically(tmp / "torvane-launcher-uninstall-1", "old copy"));
    ASSERT_TRUE(platform::write_atomically(tmp / "torvane-launcher-uninstall", "no dash"));
    ASSERT_TRUE(platform::write_atomically(tmp / "other", "x"));
    fs::create_symlink(tmp / "other", tmp / "torvane-launcher-uninstall-link");
    install::clear_step_aside_copies();
    EXPECT_FALSE(fs::exists(tmp / "torvane-launcher-uninstall-1"));
    EXPECT_TRUE(fs::exists(tmp / "torvane-launcher-uninstall"));
    EXPECT_TRUE(fs::is_symlink(tmp / "torvane-launcher-uninstall-link"));
}

}  // namespace
