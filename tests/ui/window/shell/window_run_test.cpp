// The built program opening its window, as a player starts it: headless for
// the facts and pixels, and the failures that must stay one line.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "data_roots.hpp"
#include "local_github.hpp"
#include "pictures/pictures.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> clean_environment(const support::TempDir& home) {
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
    return env;
}

bool one_error_line(const std::string& err) {
    return err.starts_with("error: ") && err.find('\n') == err.size() - 1;
}

TEST(WindowRun, TheCommandPathLinksNoQtButTheModuleDoes) {
    auto launcher = window_test::run_program("/usr/bin/readelf", {"-d", support::launcher_path()});
    ASSERT_EQ(launcher.exit_code, 0) << launcher.err;
    EXPECT_NE(launcher.out.find("(NEEDED)"), std::string::npos);
    EXPECT_EQ(launcher.out.find("libQt"), std::string::npos) << launcher.out;
    const auto module = fs::path(support::launcher_path()).parent_path() / "libtorvane-window.so";
    auto window = window_test::run_program("/usr/bin/readelf", {"-d", module.string()});
    ASSERT_EQ(window.exit_code, 0) << window.err;
    EXPECT_NE(window.out.find("libQt6Quick"), std::string::npos);
}

TEST(WindowRun, WithoutADisplayOneErrorLineAndExitOne) {
    support::TempDir home;
    struct Case {
        std::map<std::string, std::string> vars;
        const char* reason;
    };
    const Case cases[] = {
        {{}, "error: no display to open the window on"},
        {{{"DISPLAY", ":7391"}}, "error: no X server is running on display :7391"},
        {{{"QT_QPA_PLATFORM", "wayland"}}, "error: no Wayland display"},
        // Only Qt can try a remote server; its failure must still be one line.
        {{{"DISPLAY", "127.0.0.1:7391"}}, "error: the window could not open: "},
    };
    for (const auto& c : cases) {
        auto env = clean_environment(home);
        env.insert(c.vars.begin(), c.vars.end());
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(ran.exit_code, 1);
        EXPECT_TRUE(ran.err.starts_with(c.reason)) << ran.err;
        EXPECT_TRUE(one_error_line(ran.err)) << ran.err;
        EXPECT_EQ(ran.out, "");
    }
}

TEST(WindowRun, WithoutTheModuleBesideItOneErrorLine) {
    support::TempDir home;
    support::TempDir alone;
    const auto copy = alone / "torvane-launcher";
    std::error_code linked;
    fs::create_hard_link(support::launcher_path(), copy, linked);
    if (linked) fs::copy_file(support::launcher_path(), copy);
    auto env = clean_environment(home);
    env["QT_QPA_PLATFORM"] = "offscreen";
    auto ran = window_test::run_program(copy.string(), {}, env);
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_TRUE(ran.err.starts_with("error: the window module could not be loaded: ")) << ran.err;
    EXPECT_NE(ran.err.find("libtorvane-window.so"), std::string::npos) << ran.err;
    EXPECT_TRUE(one_error_line(ran.err)) << ran.err;
}

// The X servers of runs started at the same moment (window tests of two test
// trees at once): each run gets a display of its own and is let in by it.
TEST(WindowRun, RunsStartedTogetherEachGetTheirOwnDisplay) {
    const std::vector<std::string> run = {"-s", "-screen 0 320x200x24", "/bin/bash", "-c",
                                          "xdotool getdisplaygeometry && echo \"$DISPLAY\""};
    const auto ran = support::run_together(support::xvfb_run_path(), std::vector(8, run));
    std::set<std::string> displays;
    for (const auto& one : ran) {
        ASSERT_EQ(one.exit_code, 0) << one.err;
        ASSERT_TRUE(one.out.starts_with("320 200\n:")) << one.out;
        displays.insert(one.out);
    }
    EXPECT_EQ(displays.size(), ran.size());
    // The command's exit status is the run's.
    EXPECT_EQ(support::run_program(support::xvfb_run_path(), {"/bin/false"}).exit_code, 1);
}

// A player's install: the quiet setup into a fresh folder, then the installed
// copy started as its menu entry starts it, without arguments.
TEST(WindowRun, TheInstalledCopyOpensItsWindow) {
    support::LauncherCopySlot slot;
    support::TempDir home;
    auto env = clean_environment(home);
    env["TORVANE_LAUNCHER_SETUP"] = "1";
    auto setup = window_test::run_program(support::launcher_path(), {"setup", "--quiet", "--dir", (home / "apps").string()}, env);
    ASSERT_EQ(setup.exit_code, 0) << setup.err;
    const auto installed = home / "apps" / "Lumeric Launcher" / "torvane-launcher";
    ASSERT_EQ(setup.out, installed.string() + "\n");

    env = clean_environment(home);
    env["QT_QPA_PLATFORM"] = "offscreen";
    env["TORVANE_LAUNCHER_MOTION"] = "off";
    env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
    auto ran = window_test::run_program(installed.string(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_NE(support::read_file(home / "grab" / "window.json").find(R"("title": "Torvane Offline")"), std::string::npos);
}

std::uint32_t pixel(const pictures::Picture& shot, std::uint32_t x, std::uint32_t y) {
    const auto* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

// Headless, or under Xvfb: through Mesa's software OpenGL when asked for, else
// with the software renderer the window picks over a software rasteriser.
struct Display {
    const char* name;
    bool xvfb;
    const char* renderer;
};

class FirstWindow : public testing::TestWithParam<Display> {};

// Runs the built program until it has grabbed its first frame into `folder`.
support::Ran run_window(const support::TempDir& home, const Display& display, const fs::path& folder,
                        const std::map<std::string, std::string>& extra) {
    auto env = clean_environment(home);
    env["TORVANE_TEST_WINDOW_GRAB"] = folder.string();
    env["TORVANE_LAUNCHER_MOTION"] = "off";
    env.insert(extra.begin(), extra.end());
    if (display.xvfb) {
        env["PATH"] = "/usr/bin:/bin";
        // Asked for GL, Mesa's software one; else the window asks the driver, which is
        // Mesa's rasteriser under Xvfb.
        if (std::string_view(display.renderer) == "opengl") {
            env["LIBGL_ALWAYS_SOFTWARE"] = "1";
            env["QSG_RHI_BACKEND"] = "opengl";
        }
        // Mesa unloads its driver before the leak report, leaving stacks of no module
        // that no suppression can name; the headless run of the same window keeps
        // leak checking on.
        env["ASAN_OPTIONS"] = "detect_leaks=0";
        return window_test::run_program(support::xvfb_run_path(), {"-s", "-screen 0 1280x800x24", support::launcher_path()},
                                    env);
    }
    env["QT_QPA_PLATFORM"] = "offscreen";
    return window_test::run_program(support::launcher_path(), {}, env);
}

// What a player sees first: the window's facts and its backdrop, the same on every run;
// the light appearance shows the sky layer instead of the dusk scene.
TEST_P(FirstWindow, OpensWithItsBackdropTheSameOnEveryRun) {
    support::TempDir home;
    std::vector<pictures::Picture> shots;
    for (const char* run : {"first", "second", "light"}) {
        std::map<std::string, std::string> extra;
        if (std::string_view(run) == "light") extra["TORVANE_LAUNCHER_APPEARANCE"] = "light";
        auto ran = run_window(home, GetParam(), home / run, extra);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        const auto facts = support::read_file(home / run / "window.json");
        for (const char* fact : {R"("title": "Torvane Offline")", R"("app_id": "torvane-launcher")",
                                 R"("width": 1180)", R"("height": 760)", R"("backdrop")", R"("page")",
                                 // until the pages exist, one line says so and where to look instead
                                 R"("The launcher's pages are not built yet; run torvane-launcher --help to see what it can do.")",
                                 // the bundled files, found under their own names; the display family is
                                 // a substitution of the text cut, and so is the heading family
                                 R"("Geist": "Geist")", R"("Geist Mono": "Geist Mono")",
                                 R"("Bricolage Grotesque": "Bricolage Grotesque")",
                                 R"("Bricolage Grotesque Display": "Bricolage Grotesque")",
                                 R"("Bricolage Grotesque Heading": "Bricolage Grotesque")"})
            EXPECT_NE(facts.find(fact), std::string::npos) << fact << "\n" << facts;
        EXPECT_NE(facts.find(fmt::format(R"("renderer": "{}")", GetParam().renderer)), std::string::npos) << facts;
        auto picture = pictures::decode_picture_fitted(home / run / "window.png", 4096);
        ASSERT_TRUE(picture) << picture.error().message();
        shots.push_back(std::move(*picture));
    }
    const auto& shot = shots.front();
    ASSERT_EQ(shot.width, 1180u);
    ASSERT_EQ(shot.height, 760u);
    // The sky right below the title bar, which covers the zenith.
    EXPECT_EQ(pixel(shot, 0, 32), 0x0b091bu);
    EXPECT_EQ(pixel(shot, 0, 759), 0x100a1fu);  // the near hills' body
    EXPECT_TRUE(shots[0] == shots[1]);
    const auto& light = shots[2];
    // The sky layer's top band: #c9d3f2 moved 55 % toward white, the full width,
    // below the title bar. Sampled between the stars' columns (multiples of 4 px).
    for (std::uint32_t x : {2u, 590u, 1179u}) EXPECT_EQ(pixel(light, x, 32), 0xe7ebf9u) << x;
}

// The sky is painted once per size and kept: after a resize and back the window
// shows exactly its first picture again, and the larger one fills its new size.
TEST_P(FirstWindow, AResizeAndBackShowsTheFirstPictureAgain) {
    support::TempDir home;
    const auto step = [&](const char* name) { return (home / name).string(); };
    const std::string steps = "grab " + step("first.png") + "; resize 1400 800; wait 1000; grab " + step("wide.png") +
                              "; resize 1180 760; wait 1000; grab " + step("back.png");
    auto ran = run_window(home, GetParam(), home / "grab", {{"TORVANE_TEST_POINTER", steps}});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    std::vector<pictures::Picture> shots;
    for (const char* name : {"first.png", "wide.png", "back.png"}) {
        auto picture = pictures::decode_picture_fitted(home / name, 4096);
        ASSERT_TRUE(picture) << name << ": " << picture.error().message();
        shots.push_back(std::move(*picture));
    }
    ASSERT_EQ(shots[1].width, 1400u);
    ASSERT_EQ(shots[1].height, 800u);
    // The sky and the near hills reach the new edge.
    EXPECT_EQ(pixel(shots[1], 1399, 300), 0x141033u);
    EXPECT_EQ(pixel(shots[1], 1399, 799), 0x100a1fu);
    EXPECT_TRUE(shots[0] == shots[2]);
}

// Without a GPU's device node the window knows OpenGL would be a software
// rasteriser, so it takes the software renderer without loading a GL driver.
TEST(WindowRun, WithoutAGpuDeviceTheSoftwareRendererIsPickedWithoutLoadingAGlDriver) {
    for (const char* node : {"/dev/dri", "/dev/nvidiactl", "/dev/nvidia0", "/dev/dxg"})
        if (fs::exists(node)) GTEST_SKIP() << node << " exists on this machine";
    support::TempDir home;
    const Display xvfb{"xvfb_software_rasteriser", true, "software"};
    auto ran = run_window(home, xvfb, home / "grab", {});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    const auto facts = support::read_file(home / "grab" / "window.json");
    EXPECT_NE(facts.find(R"("renderer": "software")"), std::string::npos) << facts;
    EXPECT_NE(facts.find(R"("gl_driver": false)"), std::string::npos) << facts;
}

// With the appearance following the system, the desktop portal's colour scheme
// decides: asked on a private session bus, through ReadOne or an old portal's
// Read; without a bus, the toolkit palette's lightness (light, headless).
TEST(WindowRun, TheSystemAppearanceFollowsTheDesktopPortal) {
    support::TempDir home;
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "system"})";
    struct Case {
        const char* name;
        const char* scheme;  // none: no bus at all
        const char* form;    // "new" answers ReadOne, "old" only Read
        std::uint32_t top_left;
    };
    const Case cases[] = {
        {"dark", "1", "new", 0x0b091b},
        {"dark-old", "1", "old", 0x0b091b},
        {"light", "2", "new", 0xe7ebf9},
        {"no-bus", nullptr, nullptr, 0xe7ebf9},
    };
    auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = clean_environment(home);
        const auto folder = home / c.name;
        env["TORVANE_TEST_WINDOW_GRAB"] = folder.string();
        env["TORVANE_LAUNCHER_MOTION"] = "off";
        env["QT_QPA_PLATFORM"] = "offscreen";
        support::Ran ran;
        if (c.scheme) {
            // The portal first, then the launcher once the portal's name is on the bus.
            const auto ready = quoted((home / (std::string(c.name) + ".ready")).string());
            const std::string script = quoted(FAKE_PORTAL) + " " + c.scheme + " " + ready + " " + c.form +
                                       " >/dev/null 2>&1 & i=0; while [ ! -e " + ready + " ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done; exec " +
                                       quoted(support::launcher_path());
            ran = window_test::run_program("/usr/bin/dbus-run-session", {"--", "/bin/sh", "-c", script}, env);
        } else {
            ran = window_test::run_program(support::launcher_path(), {}, env);
        }
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        auto picture = pictures::decode_picture_fitted(folder / "window.png", 4096);
        ASSERT_TRUE(picture) << picture.error().message();
        EXPECT_EQ(pixel(*picture, 2, 32), c.top_left);  // right below the title bar
    }
}

// A click on one of the settings page's trays in the running window saves
// settings.json through the program, as the `settings` command then shows it;
// the selected game architecture writes nothing.
TEST(WindowRun, AChoiceClickSavesTheSettingsTheCommandShows) {
    struct Case {
        const char* click;
        const char* stored;  // in settings.json; null: no file at all
        const char* shown;   // in the command's output; null: it does not print that key
    };
    const Case cases[] = {
        {"while-playing:1", R"("while_playing": "minimize")", R"(while_playing: "minimize")"},
        {"settings-native-profile:2", R"("native_profile": "release")", R"(native_profile: "release")"},
        {"appearance:1", R"("appearance": "light")", nullptr},
        {"game-architecture:0", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click);
        support::TempDir home;
        auto env = clean_environment(home);
        env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
        env["TORVANE_TEST_WINDOW_CLICKS"] = std::string("choose:") + c.click;
        env["TORVANE_LAUNCHER_MOTION"] = "off";
        env["QT_QPA_PLATFORM"] = "offscreen";
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        const auto file = home / "launcher" / "settings.json";
        if (!c.stored) {
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        EXPECT_NE(support::read_file(file).find(c.stored), std::string::npos) << support::read_file(file);
        if (!c.shown) continue;
        auto shown = window_test::run_program(support::launcher_path(), {"settings"}, clean_environment(home));
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        EXPECT_NE(shown.out.find(c.shown), std::string::npos) << shown.out;
    }
}

// The consent switches of the widget kit change the window's Launcher, and
// saving writes consent.json in the game data root through the program.
TEST(WindowRun, ConsentClicksAreSavedThroughTheProgram) {
    support::TempDir home;
    auto env = clean_environment(home);
    env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
    env["TORVANE_TEST_WINDOW_CLICKS"] = "kit:ask-crash,kit:ask-benchmark,save-consent";
    env["TORVANE_LAUNCHER_MOTION"] = "off";
    env["QT_QPA_PLATFORM"] = "offscreen";
    auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    const auto consent = support::read_file(home / "game" / "telemetry" / "consent.json");
    for (const char* part : {R"("version": 2)", R"("performance": false)", R"("crashes": true)",
                             R"("bugs": false)", R"("benchmarks": true)", R"("install_id": ")"})
        EXPECT_NE(consent.find(part), std::string::npos) << part << "\n" << consent;
}

// The pages' play goes through the start record to the program's play service:
// the stand-in client starts from its runtime slot as the player's offline
// name, and the program waits for its end to record the play time.
TEST(WindowRun, ThePlayEntryStartsTheGameThroughTheProgram) {
    support::TempDir home;
    const fs::path build = home / "launcher/versions/v2026.1.1";
    fs::create_directories(build / ".local/torvane-client/26.3");
    fs::copy_file(STAND_IN_CLIENT, build / "torvane-client");
    std::ofstream(build / "research-lock.json") << "{}";
    std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
    std::ofstream(build / ".installed");
    auto env = clean_environment(home);
    env["TORVANE_NO_KEYCHAIN"] = "1";
    const fs::path record = home / "record.json";
    env["STAND_IN_RECORD"] = record.string();
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", "Steve"}, env).exit_code, 0);
    env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
    env["TORVANE_LAUNCHER_MOTION"] = "off";
    env["QT_QPA_PLATFORM"] = "offscreen";

    env["TORVANE_TEST_WINDOW_PLAY"] = "nowhere";
    auto refused = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(refused.exit_code, 0) << refused.err;
    EXPECT_NE(refused.err.find("play: No instance nowhere: torvane-launcher instance list shows them\n"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(record));

    env["TORVANE_TEST_WINDOW_PLAY"] = "";
    auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("play: "), std::string::npos) << ran.err;
    const auto started = support::read_file(record);
    ASSERT_FALSE(started.empty()) << "the stand-in client did not start";
    EXPECT_NE(started.find("/run/"), std::string::npos) << started;
    EXPECT_NE(started.find(R"("--name","Steve"])"), std::string::npos) << started;
    EXPECT_NE(support::read_file(home / "launcher/instances.json").find("\"last_played\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Displays, FirstWindow,
                         testing::Values(Display{"offscreen", false, "software"}, Display{"xvfb", true, "opengl"},
                                         Display{"xvfb_software_rasteriser", true, "software"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
