/*
 * Makes, finds, moves and removes shortcuts that start one instance, and checks the files on disk
 * after each step. A fixture points the home, desktop, menu and trash folders into a temporary
 * directory through environment variables, so the code under test runs its normal folder lookup
 * without touching the user's own. Shortcuts are recognised by the instance id stored inside them,
 * while the desktop file name comes from the display name; many tests turn on that difference.
 */
#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "shortcut/shortcut.hpp"
#include "split_exec.hpp"
#include "support/scoped.hpp"
#include "validate.hpp"

namespace fs = std::filesystem;
using shortcut::ShortcutKind;

namespace {

class InstanceShortcuts : public ::testing::Test {
protected:
    // The directory must be declared before the environment, because members are initialised in
    // declaration order and these values are built from its path. Destruction runs the other way
    // round, so the environment goes first.
    InstanceShortcuts()
        : env({{"HOME", (dir / "home").string()},
               {"XDG_DATA_HOME", (dir / "data").string()},
               {"XDG_CONFIG_HOME", (dir / "config").string()},
               {"TORVANE_LAUNCHER_DESKTOP", desktop().string()},
               {"TORVANE_LAUNCHER_TRASH", trash().string()},
               {"TORVANE_LAUNCHER_DESKTOP_EXEC", std::nullopt},
               {"APPIMAGE", std::nullopt}}) {}
    fs::path desktop() const { return dir / "Desktop"; }
    fs::path trash() const { return dir / "trash"; }
    fs::path menu() const { return dir / "data" / "applications"; }
    shortcut::Places places() const { return shortcut::places_for(dir / "home"); }
    std::vector<std::string> names(const fs::path& folder) const {
        std::vector<std::string> out;
        std::error_code ec;
        // The error_code forms turn a folder that doesn't exist into an empty list instead of an
        // exception, so tests can ask about the trash before anything has been put there.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            out.push_back(it->path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(out.begin(), out.end());
        return out;
    }
    support::TempDir dir;
    support::ScopedEnv env;
    const fs::path program = "/opt/torvane/torvane-launcher";
};

TEST_F(InstanceShortcuts, DesktopEntryHasItsExactLinesAndAMenuCopy) {
    auto made = shortcut::create_instance_shortcut(places(), program, "my-world", "My World");
    ASSERT_TRUE(made) << made.error().message();
    const fs::path target = desktop() / "My World (Torvane).desktop";
    const fs::path copy = menu() / "torvane-instance-my-world.desktop";
    // The result lists the desktop file first and the menu copy second; later tests take the front
    // as the desktop file.
    EXPECT_EQ(*made, (std::vector<fs::path>{target, copy}));
    // The id appears in the Exec line and again in the last key, by which the file is recognised
    // later. The display name appears only in Name and Comment.
    const std::string expected =
        "[Desktop Entry]\nType=Application\nName=My World\nComment=Play My World in Torvane\n"
        "Exec=\"/opt/torvane/torvane-launcher\" play --instance \"my-world\"\n"
        "TryExec=/opt/torvane/torvane-launcher\nIcon=torvane\nTerminal=false\nCategories=Game;\n"
        "StartupWMClass=torvane\nX-Torvane-Instance=my-world\n";
    EXPECT_EQ(*platform::read_bytes(target), expected);
    EXPECT_EQ(*platform::read_bytes(copy), expected);
    EXPECT_EQ(test_exec::validate_desktop_file(target).status, 0);
    EXPECT_EQ(shortcut::find_instance_shortcuts(places(), "my-world"), (std::vector<fs::path>{target, copy}));
}

TEST_F(InstanceShortcuts, ACraftedNameReachesTheLauncherUnchanged) {
    // Combines characters with a meaning in an Exec line: quotes, backtick, dollar, percent and
    // backslash, plus a newline that would otherwise end the line. The same string serves as id
    // and display name.
    const std::string name = "Bob's \"best\" `pack` $HOME 100% back\\slash\nsecond line";
    auto made = shortcut::create_instance_shortcut(places(), program, name, name);
    ASSERT_TRUE(made) << made.error().message();
    const fs::path target = made->front();
    auto check = test_exec::validate_desktop_file(target);
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "");

    auto text = platform::read_text(target);
    ASSERT_TRUE(text);
    // The search text is six characters long, so the value starts at at + 6. Its leading newline
    // keeps TryExec from matching. With at = 10 and the next newline at 30, the value starts at 16
    // and is 14 characters long.
    auto at = text->find("\nExec=");
    ASSERT_NE(at, std::string::npos);
    auto line = text->substr(at + 6, text->find('\n', at + 1) - at - 6);
    EXPECT_EQ(test_exec::split_exec(line), (std::vector<std::string>{program.string(), "play", "--instance", name}));
    // The display name only has to read well, so its newline becomes a space and its backslash is
    // doubled, while the id above must come back exactly.
    EXPECT_NE(text->find("\nName=Bob's \"best\" `pack` $HOME 100% back\\\\slash second line\n"), std::string::npos);
    // Still recognised, so a second toggle finds it.
    EXPECT_EQ(shortcut::find_instance_shortcuts(places(), name).size(), 2u);
    // The start of an id is not a match; the whole id must be equal.
    EXPECT_TRUE(shortcut::find_instance_shortcuts(places(), "Bob's").empty());
}

TEST_F(InstanceShortcuts, MakingTwiceKeepsOneAndARenameTrashesTheOld) {
    ASSERT_TRUE(shortcut::create_instance_shortcut(places(), program, "w", "Old Name"));
    // The second call finds this instance's own file under the same name and replaces it, so
    // nothing goes to the trash.
    ASSERT_TRUE(shortcut::create_instance_shortcut(places(), program, "w", "Old Name"));
    EXPECT_EQ(names(desktop()), std::vector<std::string>{"Old Name (Torvane).desktop"});
    EXPECT_TRUE(names(trash()).empty());

    // A new display name means a new desktop file name, so the old file has to be moved away. The
    // menu copy is named after the id and is simply written over.
    ASSERT_TRUE(shortcut::create_instance_shortcut(places(), program, "w", "New Name"));
    EXPECT_EQ(names(desktop()), std::vector<std::string>{"New Name (Torvane).desktop"});
    EXPECT_EQ(names(trash()), std::vector<std::string>{"Old Name (Torvane).desktop"});
    EXPECT_EQ(names(menu()), std::vector<std::string>{"torvane-instance-w.desktop"});
}

TEST_F(InstanceShortcuts, AnotherFileWithTheTargetNameBlocksAndStays) {
    // Two instances with the same display name want the same desktop file name. The id inside the
    // file decides that the second one may not replace it.
    ASSERT_TRUE(shortcut::create_instance_shortcut(places(), program, "other", "Same"));
    auto before = platform::read_bytes(desktop() / "Same (Torvane).desktop");
    auto blocked = shortcut::create_instance_shortcut(places(), program, "mine", "Same");
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().message(), "Same (Torvane).desktop is already on the desktop, and isn't this instance's shortcut.");
    EXPECT_EQ(*platform::read_bytes(desktop() / "Same (Torvane).desktop"), *before);
}

TEST_F(InstanceShortcuts, RecognitionGoesByTheKeyLineAndTheExactExtension) {
    fs::create_directories(desktop());
    // The CRLF endings check that the carriage return isn't taken as part of the id.
    const std::string line = "[Desktop Entry]\r\nName=Anything\r\nX-Torvane-Instance=x\r\n";
    ASSERT_TRUE(platform::write_atomically(desktop() / "whatever.desktop", line));
    ASSERT_TRUE(platform::write_atomically(desktop() / "caps.DESKTOP", line));
    // This id begins with x but is longer, so a comparison by prefix would wrongly accept it.
    ASSERT_TRUE(platform::write_atomically(desktop() / "near.desktop", "X-Torvane-Instance=xy\n"));
    EXPECT_EQ(shortcut::find_instance_shortcuts(places(), "x"), std::vector<fs::path>{desktop() / "whatever.desktop"});
    EXPECT_EQ(shortcut::instance_shortcut_files(fs::directory_iterator(desktop()), "x"),
              std::vector<fs::path>{desktop() / "whatever.desktop"});
    EXPECT_TRUE(shortcut::instance_shortcut_files(fs::directory_iterator(desktop()), "nobody").empty());

    auto removed = shortcut::remove_instance_shortcuts(places(), "x");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->size(), 1u);
    // Finding nothing to remove is a success with an empty list, not an error.
    auto none = shortcut::remove_instance_shortcuts(places(), "nobody");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(InstanceShortcuts, AllThreeKindsAreWrittenAndRecognised) {
    const std::string name = "a \"quoted\" <name> & more";
    for (auto kind : {ShortcutKind::ShellLink, ShortcutKind::AppBundle, ShortcutKind::DesktopEntry}) {
        // A separate folder for each kind keeps one call from finding and trashing the shortcut
        // made by the call before. With no menu folder given, exactly one path comes back.
        const fs::path folder = dir / std::string(shortcut::extension(kind));
        auto made = shortcut::create_shortcut_in(folder, std::nullopt, kind, program, name, "Shown");
        ASSERT_TRUE(made) << made.error().message();
        ASSERT_EQ(made->size(), 1u);
        EXPECT_TRUE(shortcut::is_instance_shortcut(made->front(), name));
        EXPECT_FALSE(shortcut::is_instance_shortcut(made->front(), "a"));
        fs::create_directories(desktop());
        // The shortcuts must still be recognised after being moved, so the folder they were made
        // in can't matter.
        fs::rename(made->front(), desktop() / made->front().filename());
    }
    EXPECT_EQ(names(desktop()),
              (std::vector<std::string>{"Shown (Torvane).app", "Shown (Torvane).desktop", "Shown (Torvane).lnk"}));
    EXPECT_EQ(shortcut::find_shortcuts_in(desktop(), std::nullopt, name).size(), 3u);
    // Making one kind again puts the other two in the trash.
    ASSERT_TRUE(shortcut::create_shortcut_in(desktop(), std::nullopt, ShortcutKind::ShellLink, program, name, "Shown"));
    EXPECT_EQ(names(trash()), (std::vector<std::string>{"Shown (Torvane).app", "Shown (Torvane).desktop"}));
    const fs::path bundle = trash() / "Shown (Torvane).app" / "Contents";
    auto script = platform::read_text(bundle / "MacOS" / "play");
    // Single quotes make the shell take the double quotes, angle brackets and ampersand literally,
    // so the id arrives as one argument.
    EXPECT_EQ(*script, "#!/bin/sh\n# Plays the Torvane instance Shown.\n"
                       "exec '/opt/torvane/torvane-launcher' play --instance 'a \"quoted\" <name> & more'\n");
    // Without the owner's execute bit the script could not be started.
    EXPECT_NE(fs::status(bundle / "MacOS" / "play").permissions() & fs::perms::owner_exec, fs::perms::none);
    auto plist = platform::read_text(bundle / "Info.plist");
    // Characters that don't fit an identifier each become one hyphen. The closing quote, space and
    // opening bracket before name give three, and the bracket, space, ampersand and space after it
    // give four.
    EXPECT_NE(plist->find("\t<key>CFBundleIdentifier</key>\n\t<string>org.lumeric.torvane.instance.a--quoted---name-"
                          "---more</string>\n"),
              std::string::npos);
    auto icns = platform::read_bytes(bundle / "Resources" / "torvane.icns");
    ASSERT_TRUE(icns);
    EXPECT_TRUE(icns->starts_with("icns"));
    EXPECT_NE(icns->find("ic10"), std::string::npos);
}

TEST_F(InstanceShortcuts, WithoutADesktopMakingAndRemovingFail) {
    // Laid over the fixture's environment for this test. With no home directory either, there is
    // nothing to derive a desktop or menu folder from.
    support::ScopedEnv none({{"TORVANE_LAUNCHER_DESKTOP", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}});
    const auto homeless = shortcut::places_for(std::nullopt);
    EXPECT_FALSE(homeless.desktop);
    EXPECT_FALSE(homeless.menu);
    EXPECT_EQ(shortcut::create_instance_shortcut(homeless, program, "w", "W").error().message(),
              shortcut::no_desktop_text);
    EXPECT_EQ(shortcut::remove_instance_shortcuts(homeless, "w").error().message(), shortcut::no_desktop_text);
    // Looking for shortcuts without a desktop gives an empty list, whereas making and removing
    // report an error.
    EXPECT_TRUE(shortcut::find_instance_shortcuts(homeless, "w").empty());
    EXPECT_FALSE(fs::exists(desktop()));
}

TEST_F(InstanceShortcuts, DesktopFolderComesFromUserDirsWithoutTheOverride) {
    // An empty override counts as none, so the lookup goes on to the user's settings and, while
    // user-dirs.dirs doesn't exist, to Desktop under the home directory.
    support::ScopedEnv unset({{"TORVANE_LAUNCHER_DESKTOP", ""}});
    EXPECT_EQ(shortcut::desktop_folder(), dir / "home" / "Desktop");
    ASSERT_TRUE(shortcut::write_file_replacing(dir / "config" / "user-dirs.dirs",
                                               "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"));
    // The $HOME in the file is expanded to the home directory set by the fixture.
    EXPECT_EQ(shortcut::desktop_folder(), dir / "home" / "Schreibtisch");
}

TEST_F(InstanceShortcuts, TheWindowToggleCachesAndReportsInNotices) {
    // One state is carried through the whole test, so each step depends on the cache and notice
    // left by the one before.
    shortcut::ShortcutState state;
    EXPECT_FALSE(shortcut::has_instance_shortcut(state, places(), "w"));
    // The cache stores the id with the answer, so an answer for one instance can't be taken for
    // another's.
    EXPECT_EQ(state.shortcut_cache, std::pair(std::string("w"), false));

    shortcut::toggle_instance_shortcut(state, places(), "w", "My World", program);
    // The toggle has to drop the cached answer; the old false would otherwise hide the shortcut
    // just made.
    EXPECT_FALSE(state.shortcut_cache);
    EXPECT_EQ(state.shortcut_notice,
              (shortcut::Notice{"w", false, "My World (Torvane).desktop is on your desktop: it plays My World."}));
    EXPECT_TRUE(shortcut::has_instance_shortcut(state, places(), "w"));

    shortcut::toggle_instance_shortcut(state, places(), "w", "My World", program);
    EXPECT_EQ(state.shortcut_notice, (shortcut::Notice{"w", false, "My World's shortcut is in the trash."}));
    // Removing takes the menu copy along with the desktop file, so two names end up in the trash.
    EXPECT_EQ(names(trash()), (std::vector<std::string>{"My World (Torvane).desktop", "torvane-instance-w.desktop"}));
    EXPECT_TRUE(names(desktop()).empty());

    // This file has the wanted name but no id line, so the toggle can't take it over. The failure
    // shows in the notice's flag.
    ASSERT_TRUE(shortcut::write_file_replacing(desktop() / "Blocked (Torvane).desktop", "not ours\n"));
    shortcut::toggle_instance_shortcut(state, places(), "b", "Blocked", program);
    ASSERT_TRUE(state.shortcut_notice);
    EXPECT_TRUE(state.shortcut_notice->failed);
}

TEST(DesktopEntryProgram, TheOverrideWinsThenTheGivenPath) {
    // Both variables are fixed here because the test doesn't use the fixture, and values from the
    // surrounding environment could change the answer.
    support::ScopedEnv env({{"TORVANE_LAUNCHER_DESKTOP_EXEC", "/usr/bin/torvane"}, {"APPIMAGE", std::nullopt}});
    EXPECT_EQ(shortcut::desktop_entry_program("/x/torvane-launcher"), "/usr/bin/torvane");
    // An empty value counts as no override, so the given path is used.
    env.set("TORVANE_LAUNCHER_DESKTOP_EXEC", "");
    EXPECT_EQ(shortcut::desktop_entry_program("/x/torvane-launcher"), "/x/torvane-launcher");
}

}  // namespace
