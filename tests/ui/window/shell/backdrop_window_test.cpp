// The backdrop under the software renderer paints straight into the window;
// its grabs must be exactly those of the backdrop painted into a picture of
// its own, in every look and at every moment of the dusk scene's motion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data_roots.hpp"
#include "local_github.hpp"
#include "pictures/pictures.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// One headless run (the software renderer) grabbed at its first frame, or
// `shot` of the run stepped on by TORVANE_TEST_BACKDROP_STEPS.
pictures::Picture grab(const support::TempDir& home, const std::string& settings,
                       const std::map<std::string, std::string>& extra, const char* shot = "window.png") {
    const fs::path folder = home / "grab";
    fs::remove_all(folder);
    std::ofstream(home / "launcher" / "settings.json") << settings;
    auto env = window_test::data_roots(home.path().string());
    env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                {"PATH", "/usr/bin:/bin"},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"TORVANE_TEST_WINDOW_GRAB", folder.string()},
                {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
    for (const auto& [name, value] : extra) env[name] = value;
    const auto ran = window_test::run_program(support::launcher_path(), {}, env);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    auto read = pictures::decode_picture_fitted(folder / shot, 8192);
    EXPECT_TRUE(read) << ran.err;
    return read ? std::move(*read) : pictures::Picture{};
}

TEST(BackdropWindow, PaintedIntoTheWindowItShowsThePixelsOfItsOwnPicture) {
    struct Case {
        const char* name;
        const char* settings;
        std::map<std::string, std::string> env;
    };
    const std::vector<Case> cases = {
        {"dark, motion off", R"({"appearance": "dark"})", {{"TORVANE_LAUNCHER_MOTION", "off"}}},
        // Stars twinkle, the glow breathes, the hills shift and a meteor crosses.
        {"dark at 4.7 s", R"({"appearance": "dark"})", {{"TORVANE_TEST_BACKDROP_AT", "4.7"}}},
        {"dark at 23.3 s", R"({"appearance": "dark"})", {{"TORVANE_TEST_BACKDROP_AT", "23.3"}}},
        {"light sky", R"({"appearance": "light"})", {{"TORVANE_LAUNCHER_MOTION", "off"}}},
        {"flat", R"({"appearance": "dark", "theme": "nord"})", {{"TORVANE_LAUNCHER_MOTION", "off"}}},
    };
    std::vector<pictures::Picture> dark;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        auto pictured = one.env;
        pictured["TORVANE_TEST_BACKDROP_PICTURE"] = "1";
        const auto direct = grab(home, one.settings, one.env);
        const auto own = grab(home, one.settings, pictured);
        ASSERT_EQ(direct.width, 1180u);
        ASSERT_EQ(direct.height, 760u);
        EXPECT_TRUE(direct == own);
        if (std::string_view(one.name).starts_with("dark")) dark.push_back(direct);
    }
    // The moments drawn are different frames, so the match above holds for motion.
    ASSERT_EQ(dark.size(), 3u);
    EXPECT_FALSE(dark[0] == dark[1]);
    EXPECT_FALSE(dark[1] == dark[2]);
}

// Between frames only what moved is drawn again; what the window shows after
// many such frames is what drawing the last of them whole gives.
TEST(BackdropWindow, RedrawnWhereItMovesItShowsTheWholeFrame) {
    for (const char* at : {"4.7", "23.3"}) {
        SCOPED_TRACE(at);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        const std::map<std::string, std::string> env{{"TORVANE_TEST_BACKDROP_AT", at},
                                                     {"TORVANE_TEST_BACKDROP_STEPS", "100"}};
        const auto shown = grab(home, R"({"appearance": "dark"})", env, "screen.png");
        const auto drawn = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(drawn);
        ASSERT_EQ(shown.width, 1180u);
        EXPECT_TRUE(shown == *drawn);
        // The steps moved the scene on from where it started.
        EXPECT_FALSE(*drawn == grab(home, R"({"appearance": "dark"})", {{"TORVANE_TEST_BACKDROP_AT", at}}));
    }
}

}  // namespace
