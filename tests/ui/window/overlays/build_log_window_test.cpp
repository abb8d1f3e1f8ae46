// The native build log view in the real window, headless: its lines and the
// note beyond 2000 of them, the buttons a log's state dims, the copy into the
// clipboard file, and opening the file or its folder through the desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scripted.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

using Facts = window_test::GrabFacts;

fs::path log_file(const support::TempDir& home) { return home / "launcher" / "native" / "build.log"; }

void write_log(const support::TempDir& home, std::size_t lines) {
    fs::create_directories(log_file(home).parent_path());
    std::ofstream out(log_file(home), std::ios::binary);
    for (std::size_t i = 1; i <= lines; ++i) out << "   Compiling crate-" << i << " v0.1.0\n";
}

// `file_manager`: the program runs on a private session bus with the stand-in
// file manager, which writes the items it is asked to show to that file.
Facts run(const support::TempDir& home, const std::string& steps, std::map<std::string, std::string> extra = {},
          const std::optional<fs::path>& file_manager = std::nullopt) {
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_LAUNCHER_MOTION", "off"}, {"PATH", "/usr/bin:/bin"}, {"TORVANE_TEST_WINDOW_BUILD_LOG", "open"}});
    window_test::make_headless(env, home / "grab", steps);
    for (auto& [name, value] : extra) env[name] = value;
    fs::remove_all(home / "grab");
    support::Ran ran;
    if (file_manager) {
        ran = window_test::run_program("/usr/bin/dbus-run-session",
                                       window_test::with_file_manager(FAKE_FILE_MANAGER, support::launcher_path(), *file_manager),
                                       env);
    } else {
        ran = window_test::run_program(support::launcher_path(), {}, env);
    }
    return {window_test::checked_facts(ran, home / "grab", window_test::missing_items_only())};
}

}  // namespace

TEST(BuildLogWindow, TheLinesAndTheNoteBeyondTwoThousand) {
    support::TempDir home;
    write_log(home, 2000);
    const auto whole = run(home, "wait 100");
    EXPECT_TRUE(whole.shown("native-log"));
    EXPECT_EQ(whole.text("native-log-path"), "~/launcher/native/build.log");
    EXPECT_TRUE(whole.shown("native-log-lines"));
    EXPECT_FALSE(whole.shown("native-log-note"));
    EXPECT_FALSE(whole.shown("native-log-message"));
    for (const char* id : {"native-log-copy", "native-log-file", "native-log-reveal", "native-log-refresh"})
        EXPECT_EQ(whole.opacity(id), 1) << id;

    write_log(home, 2001);
    const auto cut = run(home, "wait 100");
    EXPECT_TRUE(cut.shown("native-log-note"));
    EXPECT_EQ(cut.text("native-log-note-text"),
              "Only the last 2000 lines are shown. Copy or open the full log for all details.");
}

// The top bar has no "Build log" until a native build starts in this run; the
// build started as the trust dialog's Build does (it is refused at once: no
// game build is installed) leaves it, and its click opens the view on the log,
// which now holds the refusal's reason alone.
TEST(BuildLogWindow, TheTopBarOpensItOnceANativeBuildStarted) {
    support::TempDir home;
    write_log(home, 3);
    const auto before = run(home, "wait 100", {{"TORVANE_TEST_WINDOW_BUILD_LOG", ""}});
    EXPECT_FALSE(before.shown("topbar-native-log"));
    EXPECT_FALSE(before.shown("native-log"));

    const auto after = run(home, "wait-for topbar-native-log; click topbar-native-log; wait-for native-log-line-0",
                           {{"TORVANE_TEST_WINDOW_BUILD_LOG", "build"}});
    EXPECT_TRUE(after.shown("native-log"));
    EXPECT_EQ(after.text("topbar-native-log-label"), "Build log");
    EXPECT_EQ(after.text("native-log-line-0"), "Install Torvane first.");
    EXPECT_FALSE(after.shown("native-log-line-1"));
}

// No log yet, or a native folder that could not be made: nothing to open.
TEST(BuildLogWindow, WhatCannotBeOpenedIsDimmed) {
    support::TempDir home;
    const auto none = run(home, "wait 100");
    EXPECT_EQ(none.text("native-log-message"), "No native build log is available yet.");
    EXPECT_FALSE(none.shown("native-log-lines"));
    for (const char* id : {"native-log-copy", "native-log-file", "native-log-reveal"}) EXPECT_EQ(none.opacity(id), 0.4) << id;
    EXPECT_EQ(none.opacity("native-log-refresh"), 1);

    write_log(home, 3);
    const auto folder = run(home, "wait 100", {{"TORVANE_TEST_WINDOW_BUILD_LOG", "folder-error"}});
    EXPECT_EQ(folder.opacity("native-log-copy"), 1);
    EXPECT_EQ(folder.opacity("native-log-file"), 0.4);
    EXPECT_EQ(folder.opacity("native-log-reveal"), 0.4);
    // A dimmed button does nothing.
    const auto clicked = run(home, "wait 100; click native-log-file; wait 100",
                             {{"TORVANE_TEST_WINDOW_BUILD_LOG", "folder-error"}});
    EXPECT_EQ(clicked.text("toast-text"), "");
}

TEST(BuildLogWindow, CopyPutsTheWholeLogInTheClipboard) {
    support::TempDir home;
    write_log(home, 2001);
    const fs::path clipboard = home / "clipboard.txt";
    const auto facts = run(home, "wait 100; click native-log-copy", {{"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}});
    EXPECT_EQ(support::read_file(clipboard), support::read_file(log_file(home)));
    EXPECT_EQ(facts.text("native-log-status"), "Copied build log.");
    // Escape closes the view and forgets the status.
    const auto closed = run(home, "wait 100; click native-log-copy; key Escape",
                            {{"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}});
    EXPECT_FALSE(closed.shown("native-log"));
    EXPECT_FALSE(run(home, "wait 100; click native-log-close").shown("native-log"));
}

// Copy says so twice, in its status and its toast; Refresh reads the log
// again and puts the status away.
TEST(BuildLogWindow, CopyToastsAndRefreshPutsItsStatusAway) {
    support::TempDir home;
    write_log(home, 2);
    const fs::path clipboard = home / "clipboard.txt";
    const std::map<std::string, std::string> board = {{"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}};
    const auto copied = run(home, "wait-for native-log-line-1; click native-log-copy; wait 100", board);
    EXPECT_EQ(copied.text("native-log-status"), "Copied build log.");
    EXPECT_EQ(copied.text("toast-text").rfind("Copied ", 0), 0u) << copied.text("toast-text");
    const auto refreshed =
        run(home, "wait-for native-log-line-1; click native-log-copy; click native-log-refresh; wait-for native-log-line-1",
            board);
    EXPECT_EQ(refreshed.text("native-log-status"), "");
}

// A build that could not start leaves no log to read: the view says why,
// and reads no file.
TEST(BuildLogWindow, ABuildThatCouldNotStartSaysWhy) {
    support::TempDir home;
    write_log(home, 3);
    const auto facts = run(home, "wait-for native-log-message", {{"TORVANE_TEST_WINDOW_BUILD_LOG", "refused"}});
    EXPECT_EQ(facts.text("native-log-message"), "Could not read the build log: The build could not start.");
    EXPECT_FALSE(facts.shown("native-log-lines"));
}

// Without a file manager on the session bus the folder goes to xdg-open; the full log too.
TEST(BuildLogWindow, TheFileAndItsFolderGoToTheDesktop) {
    support::TempDir home;
    write_log(home, 3);
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const std::map<std::string, std::string> desktop = {
        {"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
        {"SCRIPTED_PROGRAM", opener.variable()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home / "no-bus").string()}};
    const auto opened = run(home, "wait 100; click native-log-file; wait 100", desktop);
    EXPECT_EQ(opened.text("toast-text"), "Opened ~/launcher/native/build.log");
    run(home, "wait 100; click native-log-reveal; wait 100", desktop);
    for (int i = 0; i < 200 && opener.args().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{log_file(home).string()},
                                                                     {log_file(home).parent_path().string()}}));
}

// A file manager on the session bus is asked to show the file itself; xdg-open is not run.
TEST(BuildLogWindow, ShowInFolderAsksTheFileManager) {
    support::TempDir home;
    write_log(home, 3);
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const fs::path shown = home / "shown.txt";
    run(home, "wait 100; click native-log-reveal; wait 100",
        {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}, {"SCRIPTED_PROGRAM", opener.variable()}}, shown);
    EXPECT_EQ(support::read_file(shown), "file://" + log_file(home).string() + "\n");
    EXPECT_TRUE(opener.args().empty());
}

// The open log in the dark and light glass looks, kept as build-log-<look>.png under test-shots.
TEST(BuildLogWindow, GrabsInBothGlassLooks) {
    const fs::path shots = TEST_SHOTS_DIR;
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        support::TempDir home;
        write_log(home, 40);
        std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": ")" << look << R"("})";
        const fs::path shot = shots / (std::string("build-log-") + look + "-glass.png");
        fs::remove(shot);
        const auto facts = run(home, "wait 100; grab " + shot.string());
        EXPECT_TRUE(facts.shown("native-log"));
        EXPECT_TRUE(fs::is_regular_file(shot));
    }
}

// The log is read and parsed in the background; the window's thread only
// stores what the parse made, at the first read and at each Refresh.
TEST(BuildLogWindow, TheLogIsParsedOffTheWindowsThread) {
    support::TempDir home;
    write_log(home, 3);
    const fs::path parses = home / "parses.txt";
    const auto facts = run(home, "wait-for native-log-line-2; click native-log-refresh; wait-for native-log-line-2",
                           {{"TORVANE_TEST_WINDOW_BUILD_LOG_PARSE", parses.string()}});
    EXPECT_EQ(facts.text("native-log-line-2"), "   Compiling crate-3 v0.1.0");
    EXPECT_EQ(support::read_file(parses), "pool\npool\n");
}

// A large log is read off the window's thread, one read at a time: two quick
// Refresh clicks end in one more read, and the view then shows that read's
// lines, not a loading state left behind.
TEST(BuildLogWindow, RefreshWhileAReadRunsEndsOnTheNewestRead) {
    support::TempDir home;
    write_log(home, 100000);
    const auto facts = run(home, "wait-for native-log-note; click native-log-refresh; click native-log-refresh; "
                                 "wait-for native-log-note; wait 100");
    EXPECT_TRUE(facts.shown("native-log-lines"));
    EXPECT_FALSE(facts.shown("native-log-message"));
    EXPECT_EQ(facts.text("native-log-note-text"),
              "Only the last 2000 lines are shown. Copy or open the full log for all details.");
}
