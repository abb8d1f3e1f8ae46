// The design sample page as a player starts it: TORVANE_LAUNCHER_PAGE names it
// exactly, the window shows it in its colour set, and any other value opens the
// normal window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fmt/format.h>

#include "local_github.hpp"
#include "appearance/appearance.hpp"
#include "gallery_support.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> window_environment(const support::TempDir& home, const std::string& page) {
    const std::string root = home.path().string();
    auto env = gallery::program_environment(root);
    env["TORVANE_LAUNCHER_MOTION"] = "off";
    env["TORVANE_LAUNCHER_PAGE"] = page;
    env["TORVANE_TEST_WINDOW_GRAB"] = root + "/grab";
    return env;
}

// The built program under Xvfb with Mesa's software OpenGL, until its first frame is grabbed.
gallery::Shown run_under_xvfb(const support::TempDir& home, const std::string& page) {
    auto env = window_environment(home, page);
    env["PATH"] = "/usr/bin:/bin";
    env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    // Over a software rasteriser the window would pick Qt Quick's software renderer.
    env["QSG_RHI_BACKEND"] = "opengl";
    // Mesa unloads its driver before the leak report (see window_run_test.cpp).
    env["ASAN_OPTIONS"] = "detect_leaks=0";
    const auto ran = window_test::run_program(
        support::xvfb_run_path(), {"-s", "-screen 0 1280x800x24", support::launcher_path()}, env);
    if (ran.exit_code != 0) return gallery::Shown{ran.exit_code, ran.err, {}, {}};
    auto shown = gallery::read_grab(home / "grab", "window");
    shown.exit_code = 0;
    return shown;
}

int channel(std::uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xff); }

// Pixels of the element's box within `tolerance` of `rgb` on every channel: the
// glyphs' cores carry the text colour, their edges blend into the ground.
int pixels_near(const gallery::Shown& shown, const gallery::Element& e, std::uint32_t rgb, int tolerance) {
    int count = 0;
    for (int y = static_cast<int>(e.y); y < static_cast<int>(e.y + e.height); ++y)
        for (int x = static_cast<int>(e.x); x < static_cast<int>(e.x + e.width); ++x) {
            const std::uint32_t p = shown.pixel(x, y);
            bool near = true;
            for (int shift : {16, 8, 0}) near = near && std::abs(channel(p, shift) - channel(rgb, shift)) <= tolerance;
            count += near ? 1 : 0;
        }
    return count;
}

appearance::Palette expected_palette(const char* theme) {
    settings::Settings chosen;
    if (theme) chosen.theme = theme;
    return appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
}

// The built-in dark set (the glass look) and "nord" (a flat theme): the sky's
// bands and captions, each swatch's contrast in its colour, the uncut row's
// rounded corners, and a layout that only the cards' backgrounds and the
// colours tell apart.
TEST(DesignSampleWindow, ShowsTheColourSetOverItsSkyInEachLook) {
    support::TempDir home;
    struct Look {
        const char* name;
        const char* theme;
    };
    std::map<std::string, gallery::Shown> runs;
    for (const Look look : {Look{"dark", nullptr}, Look{"nord", "nord"}}) {
        SCOPED_TRACE(look.name);
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json")
            << (look.theme ? fmt::format(R"({{"theme": "{}"}})", look.theme) : std::string("{}"));
        fs::remove_all(home / "grab");
        auto shown = run_under_xvfb(home, "specimen");
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        const auto palette = expected_palette(look.theme);
        const colour::ColourSet& c = palette.colours;
        ASSERT_EQ(shown.shot.width, 1180u);
        EXPECT_EQ(shown.element("sample-page").width, 1180);
        EXPECT_FALSE(shown.element("backdrop").visible);

        // The page fills the window below the title bar.
        const auto& page = shown.element("sample-page");
        EXPECT_EQ(page.y, shown.element("title-bar").height);
        EXPECT_EQ(page.y + page.height, 760);
        // Six bands by their shares of the page's height, each in its sky stop.
        const double shares[] = {0, 0.2, 0.38, 0.55, 0.7, 0.85, 1};
        for (int i = 0; i < 6; ++i) {
            const int middle = static_cast<int>(page.y + (shares[i] + shares[i + 1]) / 2 * page.height);
            EXPECT_EQ(shown.pixel(8, middle), c.sky[i]) << "band " << i;
            const auto& caption = shown.element(fmt::format("sample-sky-caption-{}", i));
            EXPECT_EQ(caption.text, fmt::format("sky {} #{:06x}", i, c.sky[i]));
            const std::uint32_t ink = i < 3 ? c.text_muted : c.text;
            EXPECT_EQ(caption.text_colour, ink) << i;
            EXPECT_GT(pixels_near(shown, caption, ink, 24), 0) << "caption " << i << " is not drawn in its colour";
            // Stacked 17 px lines 2 px apart in the bottom right card, 12 px in.
            EXPECT_EQ(caption.y - shown.element("sample-sky-caption-0").y, 19 * i);
        }
        const auto& sky_card = shown.element("sample-sky-card");
        const auto& last = shown.element("sample-sky-caption-5");
        EXPECT_EQ(sky_card.x + sky_card.width, 1180 - 40);
        EXPECT_EQ(sky_card.y + sky_card.height, 760 - 40);
        EXPECT_EQ(last.y + last.height + 12, sky_card.y + sky_card.height);
        EXPECT_EQ(last.x, sky_card.x + 12);

        // Contrast against the panel tint over the brightest sky stop; under 4.5 in danger.
        const colour::Colour plate = colour::mix_rgb(c.panel_tint, c.panel_mix, c.sky[5]);
        const colour::Colour swatches[] = {c.text, c.text_secondary, c.text_muted, c.accent_strong,
                                           c.success, c.warning, c.danger};
        for (int i = 0; i < 7; ++i) {
            const float ratio = colour::contrast_ratio(swatches[i], plate);
            const auto& shown_ratio = shown.element(fmt::format("sample-swatch-{}-ratio", i));
            const std::uint32_t ink = ratio >= 4.5F ? c.text_secondary : c.danger;
            EXPECT_EQ(shown_ratio.text, fmt::format("{:.1f}:1", ratio)) << i;
            EXPECT_EQ(shown_ratio.text_colour, ink) << i;
            EXPECT_GT(pixels_near(shown, shown_ratio, ink, 24), 0) << "ratio " << i << " is not drawn in its colour";
            EXPECT_EQ(shown.element(fmt::format("sample-swatch-{}-square", i)).colour, swatches[i]) << i;
        }

        // The uncut row's Play box: its 8 px corner leaves the card showing, its edge is the accent.
        const auto& play = shown.element("sample-row-0-0");
        EXPECT_EQ(play.height, 56);
        EXPECT_NE(shown.pixel(static_cast<int>(play.x), static_cast<int>(play.y)), c.accent);
        EXPECT_EQ(shown.pixel(static_cast<int>(play.x), static_cast<int>(play.y + play.height / 2)), c.accent);

        // Glass panels in the glass look, depth-2 plates in a flat theme.
        for (const char* card : {"sample-colours-card", "sample-controls-card", "sample-sky-card"}) {
            EXPECT_EQ(shown.element(std::string(card) + "-glass").visible, palette.glass) << card;
            EXPECT_EQ(shown.element(std::string(card) + "-plate").visible, !palette.glass) << card;
        }
        runs.emplace(look.name, std::move(shown));
    }
    const auto& dark = runs.at("dark");
    const auto& nord = runs.at("nord");
    EXPECT_EQ(dark.element("sample-sky-caption-0").text, "sky 0 #07061a");
    EXPECT_EQ(dark.element("sample-sky-caption-5").text, "sky 5 #f08a5d");
    EXPECT_NE(nord.element("sample-sky-caption-0").text, dark.element("sample-sky-caption-0").text);
    // The same elements in the same places; only texts that differ (hex values, ratios) may differ in width.
    ASSERT_EQ(dark.elements.size(), nord.elements.size());
    for (const auto& [id, e] : dark.elements) {
        if (id.find("-glass") != std::string::npos || id.find("-plate") != std::string::npos) continue;
        const auto found = nord.elements.find(id);
        ASSERT_NE(found, nord.elements.end()) << id;
        const auto& other = found->second;
        EXPECT_EQ(e.x, other.x) << id;
        EXPECT_EQ(e.y, other.y) << id;
        EXPECT_EQ(e.height, other.height) << id;
        // A swatch row is as wide as its ratio text.
        const bool swatch_row = id.starts_with("sample-swatch-") && id.find('-', 14) == std::string::npos;
        if (e.text == other.text && !swatch_row) {
            EXPECT_EQ(e.width, other.width) << id;
        }
    }
}

// The specimen start draws the title bar and the specimen page alone: the
// window's keys open no palette, a dropped file lands nowhere, and nothing
// of the frame or the overlays shows.
TEST(DesignSampleWindow, DrawsOnlyTheTitleBarAndThePage) {
    support::TempDir home;
    const fs::path pack = home / "dropped.zip";
    std::ofstream(pack) << "not a pack";
    auto env = window_environment(home, "specimen");
    env["QT_QPA_PLATFORM"] = "offscreen";
    env["TORVANE_TEST_POINTER"] = "wait 500; key Ctrl+K; wait 200; drop " + pack.string() + "; wait 300";
    const auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    const auto shown = gallery::read_grab(home / "grab", "window");
    EXPECT_TRUE(shown.element("sample-page").visible);
    for (const auto& [id, e] : shown.elements) {
        if (!e.visible) continue;
        EXPECT_TRUE(id == "title-bar" || id.starts_with("window-") || id.starts_with("sample-")) << id << " shows";
    }
}

// Only the exact name opens the page; near misses open the normal window.
TEST(DesignSampleWindow, NearMissesOpenTheNormalWindow) {
    for (const char* page : {"Specimen", "specimen "}) {
        SCOPED_TRACE(page);
        support::TempDir home;
        auto env = window_environment(home, page);
        env["QT_QPA_PLATFORM"] = "offscreen";
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        const auto shown = gallery::read_grab(home / "grab", "window");
        EXPECT_TRUE(shown.element("backdrop").visible);
        EXPECT_EQ(shown.elements.count("sample-page"), 0u);
        EXPECT_EQ(shown.pixel(0, 32), 0x0b091bu);  // the backdrop's sky below the title bar
    }
}

}  // namespace
