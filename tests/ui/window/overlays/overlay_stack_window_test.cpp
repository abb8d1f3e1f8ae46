// The window's overlays lie below its title bar: while the command palette,
// the native build log or the screenshot viewer is open, the bar stays drawn
// and its buttons still work, and each overlay starts where the bar ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "local_github.hpp"
#include "picture_files.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

using Facts = window_test::GrabFacts;

Facts run(const support::TempDir& home, const std::string& steps, const std::map<std::string, std::string>& extra) {
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_LAUNCHER_MOTION", "off"}, {"PATH", "/usr/bin:/bin"}});
    fs::remove_all(home / "grab");
    return {window_test::headless_window(std::move(env), home / "grab", steps, extra)};
}

}  // namespace

// Each overlay open in each look it has: the title bar is drawn, the overlay's
// layer begins at the bar's bottom edge, and a click on the bar's maximize
// button maximizes the window while the overlay stays open. The grabs are
// kept as overlay-<overlay>-<look>.png under test-shots.
TEST(OverlayStackWindow, TheTitleBarStaysUsableOverEveryOverlay) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    struct Case {
        const char* overlay;  // the layer's element id
        const char* open;     // the steps that open it
        std::map<std::string, std::string> env;
    };
    const Case cases[] = {
        {"palette-scrim", "key Ctrl+K; wait-for palette", {}},
        {"native-log", "wait-for native-log", {{"TORVANE_TEST_WINDOW_BUILD_LOG", "open"}}},
        {"screenshot-viewer", "wait-for screenshot-viewer", {{"TORVANE_TEST_WINDOW_SCREENSHOT", "0"}}},
    };
    struct Look {
        const char* name;
        const char* settings;
    };
    const Look looks[] = {{"dark-glass", R"({"appearance": "dark"})"},
                          {"nord-light", R"({"appearance": "light", "theme": "nord"})"}};
    for (const auto& look : looks) {
        for (const auto& c : cases) {
            // The palette is the glass look's alone.
            if (std::string_view(c.overlay) == "palette-scrim" && std::string_view(look.name) != "dark-glass") continue;
            SCOPED_TRACE(std::string(c.overlay) + " " + look.name);
            support::TempDir home;
            fs::create_directories(home / "launcher");
            std::ofstream(home / "launcher" / "settings.json") << look.settings;
            const fs::path pictures = home / "game" / "screenshots";
            fs::create_directories(pictures);
            const std::vector<std::uint8_t> rgb(8 * 6 * 3, 0x80);
            pictures_test::write_png(pictures / "a.png", 8, 6, 3, rgb);
            const fs::path shot = shots / fmt::format("overlay-{}-{}.png", c.overlay, look.name);
            fs::remove(shot);
            const auto facts = run(home,
                                   std::string(c.open) + "; wait 200; grab " + shot.string() +
                                       "; click window-maximize; wait-for window-restore-squares; wait 100",
                                   c.env);
            EXPECT_TRUE(fs::is_regular_file(shot));
            EXPECT_TRUE(facts.shown(c.overlay)) << "the overlay stays open";
            EXPECT_TRUE(facts.shown("title-bar"));
            EXPECT_TRUE(facts.shown("window-restore-squares")) << "the click reached the maximize button";
            EXPECT_EQ(facts.number(c.overlay, "y"), facts.number("title-bar", "y") + facts.number("title-bar", "height"));
            EXPECT_EQ(facts.number(c.overlay, "height"),
                      facts.number("backdrop", "height") - facts.number("title-bar", "height"));
        }
    }
}
