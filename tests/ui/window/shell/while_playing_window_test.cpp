// "While playing: Minimise" under a real window manager: the window is
// minimised while the client runs and comes back, active, when it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data_roots.hpp"
#include "openbox_run.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "playable_build.hpp"

namespace fs = std::filesystem;

namespace {

// The window's pointer script and the shell script keep in step through two files: the window
// touches playing once its label reads Stop, and the shell touches go only after it has printed
// the state seen during play.
TEST(WhilePlayingWindow, MinimiseKeepsTheWindowDownWhileTheGameRuns) {
    support::TempDir home;
    window_test::put_playable_build(home.path());
    fs::create_directories(home / "game");
    std::ofstream(home / "launcher/settings.json") << R"({"while_playing": "minimize"})";

    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    // insert leaves a key that data_roots already set as it is, while the env[...] assignments
    // further down overwrite.
    env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                {"TORVANE_LAUNCHER_MOTION", "off"},
                {"PATH", "/usr/bin:/bin"},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                {"ASAN_OPTIONS", "detect_leaks=0"},
                {"LAUNCHER", support::launcher_path()},
                {"STAND_IN_RECORD", (home / "record.json").string()},
                {"STAND_IN_PRINT", "Torvane: first frame\n"}});
    // This run ends before the window starts and shares its data roots. The waiting and pointer
    // variables are added to env only afterwards, so they do not reach it.
    const auto named = window_test::run_program(support::launcher_path(), {"account", "offline", "Bob"}, env);
    ASSERT_EQ(named.exit_code, 0) << named.err;

    const fs::path playing = home / "playing", go = home / "go";
    env["STAND_IN_WAIT_FOR"] = go.string();
    env["PLAYING"] = playing.string();
    env["GO"] = go.string();
    env["FACTS"] = (home / "facts.json").string();
    env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
    env["TORVANE_TEST_POINTER"] = "wait-for play-label Play; click play; wait-for play-label Stop; touch " +
                                  playing.string() + "; wait-file " + go.string() + "; wait-for play-label Play; wait 500";
    // Each polling loop is bounded, 400 or 200 turns of 0.05 s, so about 20 or 10 seconds. One
    // that runs out does not fail by itself: the echo after it prints whatever state holds then,
    // and the expectations below judge that.
    auto ran = window_test::under_openbox(env, R"sh(
"$LAUNCHER" & pid=$!
wid=$(launcher_window)
state() { xprop -id "$wid" _NET_WM_STATE; }
for i in $(seq 400); do [ -e "$PLAYING" ] && break; sleep 0.05; done
# Openbox marks a minimised window hidden once it has unmapped it.
for i in $(seq 200); do state | grep -q _NET_WM_STATE_HIDDEN && break; sleep 0.05; done
echo "playing: $(state)"
touch "$GO"
for i in $(seq 200); do state | grep -q _NET_WM_STATE_HIDDEN || break; sleep 0.05; done
for i in $(seq 200); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && break; sleep 0.05; done
echo "after: $(state)"
echo "active: $(xdotool getactivewindow 2>/dev/null) of $wid"
ended $pid
)sh");
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    // This matches xprop's wording exactly, so HIDDEN has to be the first state listed.
    EXPECT_NE(ran.out.find("playing: _NET_WM_STATE(ATOM) = _NET_WM_STATE_HIDDEN"), std::string::npos) << ran.out;
    const auto after = ran.out.find("after: ");
    ASSERT_NE(after, std::string::npos) << ran.out;
    // Cut at the newline, since the "playing: " line in the same output does contain HIDDEN.
    const auto line = ran.out.substr(after, ran.out.find('\n', after) - after);
    EXPECT_EQ(line.find("HIDDEN"), std::string::npos) << ran.out;
    const auto active = ran.out.find("active: ");
    ASSERT_NE(active, std::string::npos) << ran.out;
    // The 8 skips "active: ". From "active: 123 of 123" this leaves "123 of 123", where " of " is
    // found at 3, so the ids compared are characters 0 to 2 and those from 7 on.
    const auto words = ran.out.substr(active + 8, ran.out.find('\n', active) - active - 8);
    const auto of = words.find(" of ");
    ASSERT_NE(of, std::string::npos) << ran.out;
    EXPECT_EQ(words.substr(0, of), words.substr(of + 4)) << "the window is the active one again: " << ran.out;
    EXPECT_NE(ran.out.find("exit: 0"), std::string::npos) << ran.out << ran.err;
    EXPECT_FALSE(support::read_file(home / "record.json").empty()) << "the client ran";
}

}  // namespace
