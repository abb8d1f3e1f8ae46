/*
 * Tests uninstalling the launcher: what is removed, what is kept and named, and the exit codes of
 * the quiet commands. Each test installs into a temporary folder with a registry store kept there
 * too, changes the shared context where needed, then uninstalls and compares the returned items
 * with the disk. An uninstall takes the registration away, so a test that uninstalls several times
 * installs again before each one. Processes and waiting are replaced by hooks that record their
 * calls.
 */
#include <gtest/gtest.h>

#include <functional>

#include "i18n/i18n.hpp"
#include "shortcut/shortcut.hpp"
#include "support/scoped.hpp"
#include "uninstall_aside/uninstall_aside.hpp"
#include "platform/files.hpp"
#include "platform/registry.hpp"

namespace fs = std::filesystem;
using install::SetupStep;
using platform::registry::Hive;

namespace {

// Members are initialised in declaration order whatever the initialiser list says: dir must stay
// above env and context, which both build paths from it. The hooks capture this, so they belong to
// this fixture object.
class Uninstall : public ::testing::Test {
protected:
    Uninstall()
        : env({{"HOME", (dir / "home").string()},
               {"XDG_DATA_HOME", (dir / "data").string()},
               {"TORVANE_LAUNCHER_DESKTOP", (dir / "Desktop").string()},
               {"TORVANE_LAUNCHER_DESKTOP_EXEC", std::nullopt},
               {"APPIMAGE", std::nullopt},
               {"TORVANE_SHADER_TRANSLATOR", (dir / "translator").string()},
               {"TMPDIR", (dir / "tmp").string()}}) {
        fs::create_directories(dir / "tmp");
        // A small translator for the installer to take through TORVANE_SHADER_TRANSLATOR; the
        // first test finds its translate.mjs in the installed folder under wgsl-translator.
        fs::create_directories(dir / "translator" / "node_modules");
        (void)platform::write_atomically(dir / "translator" / "translate.mjs", "// the translator\n");
        context.launcher_root = dir / "torvane-launcher";
        // The build root lies inside the launcher root while the game root is its sibling, so
        // removing the launcher's data takes the builds along and leaves the game's files. The
        // roots are only named here; tests that need them on disk create them.
        context.build_root = dir / "torvane-launcher" / "builds";
        context.game_root = dir / "torvane";
        // The list is read when the hook is called, so a test can fill it after construction.
        // Ending a process does not shorten it, which makes a listed launcher look as if it
        // ignored every request.
        context.running_launchers = [this] { return running; };
        context.end_process = [this](std::uint32_t pid, bool force) { ended.emplace_back(pid, force); };
        // Adds up the time instead of sleeping, so the tests run at once and can check the total.
        context.wait = [this](std::chrono::milliseconds ms) { waited += ms; };
    }
    fs::path folder() const { return dir / "Lumeric Launcher"; }
    void install(bool desktop = true) {
        auto installed = install::install_launcher(context.store, folder(), desktop);
        ASSERT_TRUE(installed) << installed.error().message();
    }
    support::TempDir dir;
    support::ScopedEnv env;
    uninstall_aside::Context context{platform::registry::Store(dir / "registry"), {}, {}, {}, {}, {}, {}};
    std::vector<std::uint32_t> running;
    std::vector<std::pair<std::uint32_t, bool>> ended;
    std::chrono::milliseconds waited{0};
};

TEST_F(Uninstall, RemovesProgramShortcutsAndKeysThenSaysItIsNotInstalled) {
    install();
    ASSERT_TRUE(fs::exists(folder() / "wgsl-translator" / "translate.mjs"));
    // This shortcut starts the installed program, so the uninstall has to find it both on the
    // desktop and among the applications, where it goes by different file names.
    ASSERT_TRUE(
        shortcut::create_instance_shortcut(shortcut::user_places(), folder() / "torvane-launcher", "w", "World"));
    // Same program name in a different folder: a shortcut belongs to this installation by its full
    // path, so this one has to stay.
    ASSERT_TRUE(platform::write_atomically(dir / "Desktop" / "other.desktop", "[Desktop Entry]\nTryExec=/elsewhere/torvane-launcher\n"));
    // A neighbouring key keeps the parent key from being empty. The parent must then survive,
    // while the next test, without this key, expects it gone.
    auto other_key = context.store.create_key(Hive::CurrentUser, "Software\\Torvane\\Other");
    ASSERT_TRUE(other_key);

    std::vector<SetupStep> steps;
    auto items = uninstall_aside::uninstall_launcher(context, false, [&](SetupStep s, float) { steps.push_back(s); });
    ASSERT_TRUE(items) << items.error().message();
    EXPECT_TRUE(items->items.empty()) << items->items.front();
    EXPECT_TRUE(items->complete);
    // No Stopping step comes first, because no launcher is listed as running.
    EXPECT_EQ(steps, (std::vector<SetupStep>{SetupStep::MakingShortcuts, SetupStep::RegisteringWithWindows,
                                             SetupStep::RemovingFiles, SetupStep::RemovingData}));
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_FALSE(fs::exists(dir / "data" / "applications" / "Lumeric Launcher.desktop"));
    EXPECT_FALSE(fs::exists(dir / "Desktop" / "Lumeric Launcher.desktop"));
    EXPECT_FALSE(fs::exists(dir / "Desktop" / "World (Torvane).desktop"));
    EXPECT_FALSE(fs::exists(dir / "data" / "applications" / "torvane-instance-w.desktop"));
    EXPECT_TRUE(fs::exists(dir / "Desktop" / "other.desktop"));
    // Asking for not_found tells a key that is gone from one that could not be opened for another
    // reason.
    EXPECT_TRUE(context.store.open_key(Hive::CurrentUser, install::uninstall_key).error().not_found());
    EXPECT_TRUE(context.store.open_key(Hive::CurrentUser, install::launcher_key).error().not_found());
    EXPECT_TRUE(context.store.open_key(Hive::CurrentUser, "Software\\Torvane"));  // still holds a subkey
    EXPECT_TRUE(ended.empty());

    // The first run removed the registration, so a second one is an error with its own message and
    // not an empty success.
    auto again = uninstall_aside::uninstall_launcher(context, false);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message(), "Torvane Launcher is not installed for this account.");
}

TEST_F(Uninstall, AUsersFileKeepsTheFolderAndBecomesTheOnlyItem) {
    install(false);
    // The program files go by name in any letter case, with every name that
    // begins with one of them and a dot; any other name is the user's.
    const char* users[] = {"notes.txt", "torvane-launcher-setup", "torvane-launcherx", "old.torvane-launcher",
                           "libtorvane-window.sox"};
    // A dot right after the program's name makes a file ours, even with an unexpected ending such
    // as ".txt". In the list above, "torvane-launcherx" and "torvane-launcher-setup" go on without
    // a dot, "old.torvane-launcher" begins with something else, and "libtorvane-window.sox" runs
    // past ".so".
    const char* ours[] = {"torvane-launcher.old-1-0", "torvane-launcher.update-42", "torvane-launcher.update-42-3",
                          "torvane-launcher.leftovers", "torvane-launcher.txt", "torvane-launcher.old-1-0.bak",
                          "torvane-launcher.update-", "Torvane-Launcher.Old", "TORVANE-LAUNCHER",
                          "libtorvane-window.so.part"};
    for (const char* name : users) ASSERT_TRUE(platform::write_atomically(folder() / name, "mine"));
    for (const char* name : ours) ASSERT_TRUE(platform::write_atomically(folder() / name, "ours"));
    auto items = uninstall_aside::uninstall_launcher(context, false);
    ASSERT_TRUE(items);
    // The five kept files give one item, for the folder that could not be removed. Error 39 is
    // Linux's number for a directory that is not empty, so the text is tied to that system.
    EXPECT_EQ(items->items, std::vector<std::string>{folder().string() + ": Directory not empty (os error 39)"});
    // Files of the user left in the folder do not make the uninstall incomplete; the program and
    // its keys are gone all the same.
    EXPECT_TRUE(items->complete);
    for (const char* name : users) EXPECT_TRUE(fs::exists(folder() / name)) << name;
    for (const char* name : ours) EXPECT_FALSE(fs::exists(folder() / name)) << name;
    EXPECT_FALSE(fs::exists(folder() / "torvane-launcher"));
    EXPECT_FALSE(context.store.open_key(Hive::CurrentUser, "Software\\Torvane"));  // empty: removed
}

TEST_F(Uninstall, StopsOtherLaunchersThenForcesThem) {
    install(false);
    running = {41, 42};
    std::vector<SetupStep> steps;
    ASSERT_TRUE(uninstall_aside::uninstall_launcher(context, false, [&](SetupStep s, float) { steps.push_back(s); }));
    EXPECT_EQ(steps.front(), SetupStep::Stopping);
    // Both launchers are asked first and forced only afterwards, so the order of the pairs
    // matters, not just their presence.
    EXPECT_EQ(ended, (std::vector<std::pair<std::uint32_t, bool>>{{41, false}, {42, false}, {41, true}, {42, true}}));
    // The wait after asking is 30 rounds of 250 ms, 7,500 ms in all; 500 ms more after forcing
    // make 8,000 ms. The full time is used because the list never empties.
    EXPECT_EQ(waited, std::chrono::milliseconds(30 * 250 + 500));
}

TEST_F(Uninstall, RemovesDataOnlyFromTheLaunchersOwnFolders) {
    install(false);
    // The comma operator creates the folder first and then yields the file's path, so the folder
    // exists by the time the file is written.
    ASSERT_TRUE(platform::write_atomically((fs::create_directories(context.build_root), context.build_root / "b"), "x"));
    ASSERT_TRUE(platform::write_atomically((fs::create_directories(context.game_root), context.game_root / "g"), "x"));
    auto items = uninstall_aside::uninstall_launcher(context, true);
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->items.empty());
    EXPECT_FALSE(fs::exists(context.launcher_root));
    // The game root stays even when data removal is asked for; it matters to the uninstall only as
    // something that must not be deleted along with the launcher's data.
    EXPECT_TRUE(fs::exists(context.game_root / "g"));

    // A redirected root named otherwise, and a build root outside, stay.
    install(false);
    context.launcher_root = dir / "data-root";
    fs::create_directories(context.launcher_root);
    items = uninstall_aside::uninstall_launcher(context, true);
    ASSERT_TRUE(items);
    // Only the new launcher root is listed. The build root still points into the old one, which
    // the first uninstall deleted, so there is nothing left to name.
    EXPECT_EQ(items->items, std::vector<std::string>{context.launcher_root.string() + " (not the launcher's own folder)"});
    EXPECT_TRUE(fs::exists(context.launcher_root));

    install(false);
    context.launcher_root = dir / "torvane-launcher";
    // An existing folder that is neither inside the launcher root nor named like a build folder of
    // the launcher, so it must be kept and reported.
    context.build_root = dir / "home";
    fs::create_directories(context.launcher_root);
    fs::create_directories(context.build_root);
    items = uninstall_aside::uninstall_launcher(context, true);
    EXPECT_EQ(items->items, std::vector<std::string>{context.build_root.string() + " (not the launcher's own folder)"});
    EXPECT_TRUE(fs::exists(dir / "home"));
}

// A launcher root whose path the build tools can't take (a space, a letter
// outside ASCII) builds in a per-user folder of its own name elsewhere: that
// goes with it, while a look-alike name stays.
TEST_F(Uninstall, RemovesThePerUserBuildFolderOfALauncherRootWithASpaceOrAccent) {
    for (const char* base : {"My Games", "Jeux d\u00e9t\u00e9"}) {
        SCOPED_TRACE(base);
        install(false);
        context.launcher_root = dir / base / "torvane-launcher";
        // The accepted name is "torvane-launcher-" and eight lower-case hexadecimal digits. The
        // folder lies outside the launcher root, so its name has to show that it is the
        // launcher's.
        context.build_root = dir / "cache" / "torvane-launcher-0a1b2c3d";
        for (const auto& root : {context.launcher_root, context.build_root})
            ASSERT_TRUE(platform::write_atomically((fs::create_directories(root), root / "f"), "x"));
        auto items = uninstall_aside::uninstall_launcher(context, true);
        ASSERT_TRUE(items);
        EXPECT_EQ(items->items, std::vector<std::string>{});
        EXPECT_TRUE(items->complete);
        EXPECT_FALSE(fs::exists(context.launcher_root));
        EXPECT_FALSE(fs::exists(context.build_root));
    }
    // Each name misses the pattern in its own way: capital digits, seven digits instead of eight,
    // and letters that are not hexadecimal. The launcher root keeps its space, so the name alone
    // decides.
    for (const char* name : {"torvane-launcher-0A1B2C3D", "torvane-launcher-0a1b2c3", "torvane-launcher-builds1"}) {
        SCOPED_TRACE(name);
        install(false);
        context.launcher_root = dir / "My Games" / "torvane-launcher";
        context.build_root = dir / "cache" / name;
        for (const auto& root : {context.launcher_root, context.build_root}) fs::create_directories(root);
        auto items = uninstall_aside::uninstall_launcher(context, true);
        ASSERT_TRUE(items);
        EXPECT_EQ(items->items,
                  std::vector<std::string>{context.build_root.string() + " (not the launcher's own folder)"});
        EXPECT_TRUE(fs::exists(context.build_root));
    }
}

TEST_F(Uninstall, DataReachedThroughALinkOrDotDotIsComparedWhereItReallyIs) {
    // The save lies inside the launcher root, so deleting that root would destroy it. Cases whose
    // game root leads here must therefore keep the whole root.
    const fs::path saves = dir / "torvane-launcher" / "game" / "saves" / "world.dat";
    const fs::path in_home = dir / "home" / "keep.txt";
    // The expected item is built when the table is, but arrange runs later, inside the loop, after
    // the roots have been reset.
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string item;
    };
    const Case cases[] = {
        {"game root a link into the launcher root",
         [&] { fs::create_directory_symlink(dir / "torvane-launcher" / "game", dir / "game-link");
               // Compared as text, this path is outside the launcher root; only following the link
               // shows that the game lies within it.
               context.game_root = dir / "game-link"; },
         (dir / "torvane-launcher").string() + " (not the launcher's own folder)"},
        {"game root through x/..",
         [&] { fs::create_directories(dir / "x"); context.game_root = dir / "x" / ".." / "torvane-launcher" / "game"; },
         (dir / "torvane-launcher").string() + " (not the launcher's own folder)"},
        {"game root through a missing folder and ..",
         [&] { context.game_root = dir / "none" / ".." / "torvane-launcher" / "game"; },
         (dir / "torvane-launcher").string() + " (not the launcher's own folder)"},
        {"launcher root a link named like it, to the home folder",
         [&] { fs::create_directories(dir / "links");
               fs::create_directory_symlink(dir / "home", dir / "links" / "torvane-launcher");
               // The last part of the path has the right name, but the link leads to the home
               // folder. Judging by the name alone would put keep.txt at risk.
               context.launcher_root = dir / "links" / "torvane-launcher"; },
         (dir / "links" / "torvane-launcher").string() + " (not the launcher's own folder)"},
        {"game root that cannot be resolved",
         [&] { fs::create_symlink("loop", dir / "loop"); context.game_root = dir / "loop" / "game"; },
         (dir / "loop" / "game").string() + " (cannot be resolved: Too many levels of symbolic links (os error 40))"},
        {"one named like the sentence's placeholders, kept as it is named",
         [&] { fs::create_symlink("{error}", dir / "{error}"); context.game_root = dir / "{error}" / "game"; },
         (dir / "{error}" / "game").string() + " (cannot be resolved: Too many levels of symbolic links (os error 40))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before uninstalled the program and changed the roots, so both are set up anew
        // before arrange runs.
        install(false);
        ASSERT_TRUE(platform::write_atomically((fs::create_directories(saves.parent_path()), saves), "world"));
        ASSERT_TRUE(platform::write_atomically((fs::create_directories(in_home.parent_path()), in_home), "mine"));
        context.launcher_root = dir / "torvane-launcher";
        context.game_root = dir / "torvane";
        c.arrange();
        auto uninstalled = uninstall_aside::uninstall_launcher(context, true);
        ASSERT_TRUE(uninstalled);
        // A link that points to itself cannot be resolved, so nobody can tell whether the game
        // lies inside the launcher root; the data stays and the game root is named with the
        // reason. In the last case the folder is called "{error}", and that text must come out as
        // it is, not be filled in as a placeholder.
        EXPECT_EQ(uninstalled->items, std::vector<std::string>{c.item});
        // Unlike a user's file in the program folder, data kept back for these reasons makes the
        // result incomplete.
        EXPECT_FALSE(uninstalled->complete);
        EXPECT_TRUE(fs::exists(saves));
        EXPECT_TRUE(fs::exists(in_home));
        std::error_code ec;
        // remove() deletes the link itself and not what it leads to; with an error_code it reports
        // a failure without throwing.
        fs::remove(dir / "game-link", ec);
        fs::remove(dir / "links" / "torvane-launcher", ec);
        fs::remove(dir / "loop", ec);
        fs::remove(dir / "{error}", ec);
    }
}

TEST_F(Uninstall, TheItemsComeInTheLanguageSet) {
    // The destructor puts English back even when an ASSERT leaves the test early; otherwise the
    // English texts expected by other tests could fail.
    struct German {
        German() { i18n::set_language(3); }  // from its shipped catalogue
        ~German() { i18n::set_language(i18n::english); }
    } german;
    install(false);
    context.launcher_root = dir / "data-root";
    fs::create_directories(context.launcher_root);
    auto items = uninstall_aside::uninstall_launcher(context, true);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->items,
              std::vector<std::string>{context.launcher_root.string() + " (nicht der eigene Ordner des Launchers)"});
}

TEST_F(Uninstall, DataRemovalNeverFollowsLinks) {
    install(false);
    fs::create_directories(dir / "precious");
    ASSERT_TRUE(platform::write_atomically(dir / "precious" / "world.dat", "keep"));
    fs::create_directories(context.launcher_root);
    // The link sits inside the root being deleted and leads outside it. The link has to go with
    // the root while the file behind it keeps its content.
    fs::create_directory_symlink(dir / "precious", context.launcher_root / "link");
    ASSERT_TRUE(uninstall_aside::uninstall_launcher(context, true));
    EXPECT_FALSE(fs::exists(context.launcher_root));
    EXPECT_EQ(*platform::read_bytes(dir / "precious" / "world.dat"), "keep");
}

TEST_F(Uninstall, AQuietUninstallThatLeavesTheProgramDoesNotExitZero) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string err;
    };
    const Case cases[] = {
        {"a relative folder registered",
         [&] { ASSERT_TRUE(install::register_installation(context.store, "rel/Lumeric Launcher",
                                                          "rel/Lumeric Launcher/torvane-launcher", "1")); },
         "Not removed: rel/Lumeric Launcher (not an absolute path)\n"},
        {"no program in the registered folder",
         [&] { install(false); fs::remove(folder() / "torvane-launcher"); },
         "Not removed: " + (folder() / "torvane-launcher").string() + ": No such file or directory (os error 2)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        std::string out, err;
        // The expected 1 also requires that an exit code was returned at all, since the result is
        // optional. The reason goes to err and out stays empty.
        EXPECT_EQ(uninstall_aside::run_setup_command({"uninstall", "--quiet"}, false, context.store,
                                                     [this] { return context; }, out, err),
                  1);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, c.err);
    }
}

TEST(ShortcutPointsTo, ExactProgramBytes) {
    support::TempDir dir;
    ASSERT_TRUE(shortcut::write_lnk_shortcut(dir / "a.lnk", "/opt/Lumeric Launcher/torvane-launcher", "", "d"));
    EXPECT_TRUE(uninstall_aside::shortcut_points_to(dir / "a.lnk", "/opt/Lumeric Launcher/torvane-launcher"));
    // The paths differ in letter case only, and that is enough for no match. A shortcut file that
    // does not exist gives false as well, not an error.
    EXPECT_FALSE(uninstall_aside::shortcut_points_to(dir / "a.lnk", "/opt/lumeric launcher/torvane-launcher"));
    EXPECT_FALSE(uninstall_aside::shortcut_points_to(dir / "missing.lnk", "/x"));
}

}  // namespace

namespace {

// The steps build on one another: each uninstall works on what the setup before it left, so they
// can't be reordered. The texts are cleared in between to keep earlier output out of later
// comparisons.
TEST_F(Uninstall, QuietRequestsPrintAndGiveTheirExitCodes) {
    std::string out, err;
    auto make_context = [this] { return context; };
    const std::vector<std::string> setup = {"setup", "--quiet", "--dir", (dir / "apps").string()};
    EXPECT_EQ(uninstall_aside::run_setup_command(setup, true, context.store, make_context, out, err), 0);
    // The folder given with --dir is the parent: setup adds "Lumeric Launcher" below it and prints
    // the full path of the installed program.
    EXPECT_EQ(out, (dir / "apps" / "Lumeric Launcher" / "torvane-launcher").string() + "\n");
    EXPECT_EQ(err, "");
    // An empty result is not exit code 0: it says that no code was decided for this request.
    EXPECT_EQ(uninstall_aside::run_setup_command({"setup", "--quiet"}, false, context.store, make_context, out, err),
              std::nullopt);

    out.clear();
    const std::vector<std::string> quiet = {"uninstall", "--quiet"};
    EXPECT_EQ(uninstall_aside::run_setup_command(quiet, false, context.store, make_context, out, err), 0);
    EXPECT_EQ(out + err, "");
    EXPECT_EQ(uninstall_aside::run_setup_command(quiet, false, context.store, make_context, out, err), 1);
    EXPECT_EQ(err, "Torvane Launcher is not installed for this account.\n");

    err.clear();
    ASSERT_TRUE(uninstall_aside::run_setup_command(setup, true, context.store, make_context, out, err));
    ASSERT_TRUE(platform::write_atomically(dir / "apps" / "Lumeric Launcher" / "mine.txt", "x"));
    // The exit code is 0 although the folder stays, because the program itself is gone; the test
    // above gets 1 where it was not removed.
    EXPECT_EQ(uninstall_aside::run_setup_command(quiet, false, context.store, make_context, out, err), 0);
    EXPECT_EQ(err, "Not removed: " + (dir / "apps" / "Lumeric Launcher").string() + ": Directory not empty (os error 39)\n");

    // The data kept without --remove-data is named, once for the build root within it.
    fs::remove(dir / "apps" / "Lumeric Launcher" / "mine.txt");
    // Creating the build root also creates the launcher root above it, so both exist and only the
    // outer one is to be named.
    fs::create_directories(context.build_root);
    err.clear();
    ASSERT_TRUE(uninstall_aside::run_setup_command(setup, true, context.store, make_context, out, err));
    EXPECT_EQ(uninstall_aside::run_setup_command(quiet, false, context.store, make_context, out, err), 0);
    EXPECT_EQ(err, "Kept the launcher's data in " + context.launcher_root.string() +
                       ": uninstall --quiet --remove-data removes it too.\n");
    err.clear();
    ASSERT_TRUE(uninstall_aside::run_setup_command(setup, true, context.store, make_context, out, err));
    EXPECT_EQ(uninstall_aside::run_setup_command({"uninstall", "--quiet", "--remove-data"}, false, context.store,
                                                 make_context, out, err),
              0);
    EXPECT_EQ(err, "");
    EXPECT_FALSE(fs::exists(context.launcher_root));
}

}  // namespace
