// The settings page as a player meets it: its navigation by the window's
// width, the highlight following the pane's scroll, the update lines, and a
// switch's click reaching settings.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

struct SettingsPage : ::testing::Test {
    support::TempDir home;

    void SetUp() override {
        fs::create_directories(home / "launcher");
        fs::create_directories(home / "game");
        std::ofstream(home / "launcher/settings.json") << R"({"keep_versions": 0})";
    }
    window_test::GrabFacts window(const std::string& steps) const {
        const std::string root = home.path().string();
        auto env = window_test::data_roots(root);
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"QT_QPA_PLATFORM", "offscreen"},
                    {"TORVANE_LAUNCHER_PAGE", "settings"},
                    {"TORVANE_TEST_WINDOW_GRAB", (home / "grab").string()},
                    {"TORVANE_TEST_POINTER", steps},
                    {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
        auto facts = json::parse(support::read_file(home / "grab" / "window.json"));
        return {facts ? std::move(*facts) : json::Value(json::Object{})};
    }
};

// A wide window keeps the navigation in its 210 px column; a narrower one puts
// the strip above the pane. A click on an entry brings its section to the
// pane's top and lights the entry; the end of the pane lights the last one.
// (The window's own width decides, not the page's.)
TEST_F(SettingsPage, NavigationByWidthAndScroll) {
    // A short window, so the sections after Network fill the pane below it.
    auto facts = window("resize 1180 420; wait-for opening-label; wait 300; click settings-nav-3; "
                        "wait-for settings-active 3");
    EXPECT_EQ(facts.number("settings-nav", "width"), 210);
    EXPECT_FALSE(facts.shown("settings-nav-strip"));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(facts.shown("settings-nav-" + std::to_string(i))) << i;
    EXPECT_EQ(facts.text("settings-nav-3-label"), "Network");
    EXPECT_NEAR(facts.number("settings-heading-3", "y") - facts.number("settings-pane", "y"), 20, 1)
        << "Network at the pane's top";

    facts = window("wait-for opening-label; wait 300; click settings-nav-7; wait-for settings-active 7");
    EXPECT_EQ(facts.text("settings-active"), "7");

    facts = window("resize 1100 760; wait-for settings-nav-strip");
    EXPECT_TRUE(facts.shown("settings-nav-strip"));
    EXPECT_LT(facts.number("settings-nav-strip", "y"), facts.number("settings-pane", "y"));
}

// The update lines check until the release check answers; a switch's or a
// choice's click is one save of its key.
TEST_F(SettingsPage, UpdateLinesAndSwitches) {
    auto facts = window("wait-for game-status-text Up; click auto-prune; wait 200; reveal while-playing-Minimise; "
                        "click while-playing-Minimise; wait-for while-playing-text goes");
    EXPECT_EQ(facts.text("game-status-text"), "Up to date");
    EXPECT_EQ(facts.text("auto-prune-text").rfind("Keeps the 1 newest, the one in use", 0), 0U)
        << facts.text("auto-prune-text");
    const auto saved = support::read_file(home / "launcher/settings.json");
    EXPECT_NE(saved.find(R"("prune_old_versions": false)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("while_playing": "minimize")"), std::string::npos) << saved;
    EXPECT_NE(facts.text("launcher-status-text").find("up to date"), std::string::npos)
        << facts.text("launcher-status-text");
}

}  // namespace
