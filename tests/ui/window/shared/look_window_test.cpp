// The window's looks as a player sees them, checked on the grabbed pixels:
// the appearance switched while the window is open, the frosted panels under
// every page's content (also once scrolled), primary buttons that read, the
// focus ring, the opaque play menu, the side list's cut state lines, the
// hero's instance icon and the accent hue strip.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "colour/colour.hpp"
#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "pictures/pictures.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "playable_build.hpp"

namespace fs = std::filesystem;

namespace {

using Facts = window_test::GrabFacts;

// The two renderers a grab is checked under: the software one the window
// picks over Mesa's rasteriser, and OpenGL asked for by name.
const std::map<std::string, std::map<std::string, std::string>> renderers = {
    {"software", {}}, {"opengl", {{"QSG_RHI_BACKEND", "opengl"}}}};

class LookWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // An installed, prepared build: Home shows the hero with its Play button.
        window_test::put_playable_build(home.path());
        fs::create_directories(home / "game");
    }
    void settings(std::string_view json) const { std::ofstream(home / "launcher/settings.json") << json; }

    // One headless run with pointer steps; the facts of its last frame. The
    // console stays free of QML warnings.
    Facts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"}});
        window_test::make_headless(env, home / "grab", steps);
        for (const auto& [name, value] : extra) env[name] = value;
        // OpenGL draws under an X server; offscreen, the window always picks the software renderer.
        const bool gl = env.contains("QSG_RHI_BACKEND");
        if (gl) {
            env.erase("QT_QPA_PLATFORM");
            // Mesa unloads its driver before the leak report (see window_run_test.cpp).
            env["ASAN_OPTIONS"] = "detect_leaks=0";
        }
        auto ran = gl ? window_test::run_program(support::xvfb_run_path(),
                                                 {"-s", "-screen 0 1280x800x24", support::launcher_path()}, env)
                      : window_test::run_program(support::launcher_path(), {}, env);
        return {window_test::checked_facts(
            ran, home / "grab", {.absent = {"Unable to assign", "ReferenceError", "TypeError", "Cannot override"}})};
    }
    // A grab kept under test-shots as look-<name>.png, and its pixels.
    static std::string shot(std::string_view name) {
        fs::create_directories(TEST_SHOTS_DIR);
        return (fs::path(TEST_SHOTS_DIR) / fmt::format("look-{}.png", name)).string();
    }
    static pictures::Picture picture(const std::string& file) {
        auto read = pictures::decode_picture_fitted(file, 8192);
        EXPECT_TRUE(read) << file;
        return read ? std::move(*read) : pictures::Picture{};
    }

    support::TempDir home;
};

std::array<int, 3> pixel(const pictures::Picture& shot, double x, double y) {
    const auto px = static_cast<std::size_t>(x), py = static_cast<std::size_t>(y);
    if (px >= shot.width || py >= shot.height) return {-1, -1, -1};
    const auto* p = &shot.rgba[(py * shot.width + px) * 4];
    return {p[0], p[1], p[2]};
}

colour::Colour rgb(std::array<int, 3> p) {
    return static_cast<colour::Colour>(p[0]) << 16 | static_cast<colour::Colour>(p[1]) << 8 |
           static_cast<colour::Colour>(p[2]);
}

double brightness(std::array<int, 3> p) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]; }

// The largest step between vertical neighbours down a column: the raw
// backdrop has sharp stars, hills and sun bands; a frosted panel is smooth.
int roughness(const pictures::Picture& shot, double x, double from, double to) {
    int most = 0;
    for (double y = std::max(0.0, from); y + 1 < std::min<double>(to, shot.height); ++y) {
        const auto a = pixel(shot, x, y), b = pixel(shot, x, y + 1);
        most = std::max(most, std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]));
    }
    return most;
}

double number(const json::Value* v) {
    if (!v) return -1;
    if (const auto* f = v->as_f64()) return *f;
    if (const auto* u = v->as_u64()) return static_cast<double>(*u);
    if (const auto* i = v->as_i64()) return static_cast<double>(*i);
    return -1;
}

colour::Colour text_colour(const Facts& facts, std::string_view id) {
    const std::string hex = [&] {
        const auto* e = facts.element(id);
        const auto* c = e ? e->find("textColour") : nullptr;
        return c && c->as_string() ? std::string(c->as_string()->view()) : std::string("#000000");
    }();
    return static_cast<colour::Colour>(std::stoul(hex.substr(1), nullptr, 16));
}

}  // namespace

// Light chosen while the window is open turns the side list, the settings
// navigation, the page strip and the title bar light with their text, as a
// window started light draws them, under both renderers.
TEST_F(LookWindow, TheLightAppearanceReachesEveryPanelAtOnce) {
    for (const auto& [renderer, extra] : renderers) {
        SCOPED_TRACE(renderer);
        settings(R"({"appearance": "dark"})");
        const auto file = shot("light-live-" + renderer);
        const auto facts = window("click nav-Settings; reveal appearance-Light; click appearance-Light; wait 300; grab " + file,
                                  extra);
        EXPECT_EQ(facts.grab.find("renderer")->as_string()->view(), renderer);
        const auto live = picture(file);
        const double side_x = facts.number("side-list", "x") + 20;
        const struct {
            const char* what;
            double x, y;
        } points[] = {
            {"side list", side_x, facts.number("side-list", "y") + 70},
            {"settings navigation", facts.number("settings-nav", "x") + 12,
             facts.number("settings-nav", "y") + facts.number("settings-nav", "height") - 6},
            {"page strip", facts.number("nav-strip", "x") + facts.number("nav-strip", "width") - 5,
             facts.number("nav-strip", "y") + facts.number("nav-strip", "height") / 2},
            {"title bar", 600, 16},
        };
        for (const auto& p : points) EXPECT_GT(brightness(pixel(live, p.x, p.y)), 170) << p.what;
        const colour::Colour title = text_colour(facts, "settings-title");
        EXPECT_LT(brightness({static_cast<int>(title >> 16), static_cast<int>(title >> 8 & 0xff), static_cast<int>(title & 0xff)}),
                  80)
            << "the text turned dark with them";
    }
}

// The dark glass shows the part of the backdrop behind each panel: a settings
// section scrolled into view and the Mods page's rows over the sun stand on
// frost, never on the sharp landscape, under both renderers.
TEST_F(LookWindow, ContentStandsOnFrostOnceScrolledIntoView) {
    auto index = registry_fixture::index({});
    for (int i = 0; i < 12; ++i) index.projects.push_back(registry_fixture::project(fmt::format("stone{:02}", i), "mod"));
    registry_fixture::write_file(home / "index.json", registry_fixture::index_text(index));
    for (const auto& [renderer, extra] : renderers) {
        SCOPED_TRACE(renderer);
        settings(R"({"appearance": "dark"})");
        for (const char* section : {"2", "7"}) {
            SCOPED_TRACE(section);
            const auto file = shot(fmt::format("settings-section-{}-{}", section, renderer));
            const auto facts = window(fmt::format("click nav-Settings; click settings-nav-{}; wait 300; grab {}", section, file),
                                      extra);
            const std::string id = std::string("settings-section-") + section;
            const double x = facts.number(id, "x") + facts.number(id, "width") - 10;
            const double top = facts.number(id, "y") + 24;
            const double bottom = std::min(facts.number(id, "y") + facts.number(id, "height") - 24, 740.0);
            ASSERT_GT(bottom - top, 200) << "the section is in view";
            EXPECT_LT(roughness(picture(file), x, top, bottom), 24);
        }
        auto with_index = extra;
        with_index["TORVANE_MOD_INDEX"] = (home / "index.json").string();
        with_index["TORVANE_LAUNCHER_PAGE"] = "mods";
        const auto file = shot("mods-rows-" + renderer);
        const auto facts = window("wait-for mods-search-placeholder Search; reveal mods-row-stone06; wait 200; grab " + file,
                                  with_index);
        ASSERT_TRUE(facts.shown("mods-main-panel"));
        // Down the panel's edge, beside the rows and their "Install" buttons.
        const double x = facts.number("mods-main-panel", "x") + facts.number("mods-main-panel", "width") - 4;
        const double top = std::max(facts.number("mods-main-panel", "y"), facts.number("mods-results", "y")) + 20;
        const double bottom = std::min(facts.number("mods-main-panel", "y") + facts.number("mods-main-panel", "height"),
                                       facts.number("mods-results", "y") + facts.number("mods-results", "height")) -
                              20;
        ASSERT_GT(bottom - top, 200);
        EXPECT_LT(roughness(picture(file), x, top, bottom), 24);
    }
}

// The Play button is filled with the accent, its label reading on it at 4.5:1
// or better in both glass looks, also with an accent that is bright at full.
TEST_F(LookWindow, ThePlayLabelReadsOnItsFill) {
    const struct {
        const char* name;
        const char* settings;
    } looks[] = {{"dark", R"({"appearance": "dark"})"},
                 {"light", R"({"appearance": "light"})"},
                 {"dark-magenta", R"({"appearance": "dark", "accent": "300"})"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        settings(look.settings);
        const auto file = shot(std::string("play-") + look.name);
        const auto facts = window("wait-for play-label Play; grab " + file);
        const auto fill = pixel(picture(file), facts.number("play-group", "x") + 6, facts.number("play-group", "y") + 28);
        EXPECT_GE(colour::contrast_ratio(rgb(fill), text_colour(facts, "play-label")), 4.5F)
            << fmt::format("#{:06x} on #{:06x}", text_colour(facts, "play-label"), rgb(fill));
    }
}

// Tab onto a side-list row rings it outside its box; the row inside keeps its
// own look, so its title stays readable.
TEST_F(LookWindow, FocusRingsTheRowAndLeavesItsInside) {
    settings(R"({"appearance": "dark"})");
    const auto plain_file = shot("row-plain");
    window("wait 100; grab " + plain_file);
    const auto ringed_file = shot("row-focused");
    const auto facts = window("key Tab; key Tab; wait 100; grab " + ringed_file);
    ASSERT_TRUE(facts.shown("side-instance-torvane-focus"));
    const double x = facts.number("side-instance-torvane", "x"), y = facts.number("side-instance-torvane", "y");
    const double w = facts.number("side-instance-torvane", "width"), h = facts.number("side-instance-torvane", "height");
    const auto plain = picture(plain_file), ringed = picture(ringed_file);
    for (const auto& [px, py] : {std::pair{x + 120, y + 4}, std::pair{x + w / 2, y + h - 4}, std::pair{x + 60, y + h / 2}}) {
        const auto a = pixel(plain, px, py), b = pixel(ringed, px, py);
        EXPECT_LT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 12) << px << "," << py;
    }
    // The outer ring, 3 px outside the row's left edge, is in the accent.
    const auto ring = pixel(ringed, x - 3, y + h / 2);
    EXPECT_GT(ring[2], 200) << fmt::format("#{:06x}", rgb(ring));
}

// The play menu lies on its own shadowed glass card, which hides the invite
// field beneath it.
TEST_F(LookWindow, ThePlayMenuStandsOnItsCard) {
    settings(R"({"appearance": "dark"})");
    const auto facts = window("click play-more; wait-for play-menu; grab " + shot("play-menu"));
    ASSERT_TRUE(facts.shown("play-menu-card-layer"));
    for (const char* field : {"x", "y", "width", "height"})
        EXPECT_EQ(facts.number("play-menu-card-layer", field), facts.number("play-menu", field)) << field;
    // The invite field lies under the menu.
    EXPECT_LT(facts.number("join-friend", "x"), facts.number("play-menu", "x") + facts.number("play-menu", "width"));
    EXPECT_GT(facts.number("join-friend", "y"), facts.number("play-menu", "y"));
}

// A state line ends short of the 40 px kept for the ⋮ button; the French
// one is worded to fit whole there.
TEST_F(LookWindow, SideListStateLinesStopShortOfTheMenuButton) {
    fs::remove_all(home / "launcher/versions");
    settings(R"({"appearance": "dark", "language": "fr"})");
    const auto facts = window("wait 100; grab " + shot("side-state-fr"));
    const double row_end = facts.number("side-instance-torvane", "x") + facts.number("side-instance-torvane", "width");
    bool seen = false;
    for (const auto& t : *facts.grab.find("texts")->as_array()) {
        if (t.find("text")->as_string()->view() != "Non installée") continue;
        seen = true;
        const double end = number(t.find("x")) + number(t.find("width"));
        EXPECT_LE(end, row_end - 40);
        EXPECT_FALSE(*t.find("truncated")->as_bool());
    }
    EXPECT_TRUE(seen);
}

// The glass hero names the instance in 64 px beside its 56 px icon, which
// opens the instance's dialog.
TEST_F(LookWindow, TheHeroIconOpensTheInstanceDialog) {
    settings(R"({"appearance": "dark"})");
    const auto facts = window("wait-for hero-title Torvane; click home-instance-icon; wait-for instance-dialog");
    EXPECT_EQ(facts.number("home-instance-icon", "width"), 56);
    EXPECT_EQ(facts.number("home-instance-icon", "height"), 56);
    EXPECT_EQ(facts.number("hero-title", "height"), 64);
    EXPECT_GE(facts.number("hero-title", "x"), facts.number("home-instance-icon", "x") + 56 + 16);
    EXPECT_TRUE(facts.shown("instance-dialog"));
}

// The accent hue strip is one unbroken run of hues: its bands meet on whole
// pixels, and no pixel of its middle line shows the panel between two bands.
TEST_F(LookWindow, TheHueStripHasNoGaps) {
    for (const auto& [renderer, extra] : renderers)
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(renderer + " " + look);
        settings(fmt::format(R"({{"appearance": "{}"}})", look));
        const auto file = shot(fmt::format("hue-strip-{}-{}", look, renderer));
        // The glass Settings page opens the strip from its custom colour swatch.
        const auto facts = window(
            "click nav-Settings; click settings-nav-2; reveal accent-any; click accent-any; reveal accent-hue; wait 200; grab " +
                file,
            extra);
        const auto strip = picture(file);
        const double x = facts.number("accent-hue", "x"), y = facts.number("accent-hue", "y");
        const double w = facts.number("accent-hue", "width"), h = facts.number("accent-hue", "height");
        ASSERT_GT(w, 40);
        // Each band starts on a whole pixel where the one before it ends.
        double end = x + 2;
        for (int band = 0; band < 60; ++band) {
            const std::string id = fmt::format("accent-hue-band-{}", band);
            ASSERT_TRUE(facts.shown(id)) << id;
            EXPECT_EQ(facts.number(id, "x"), end) << id;
            EXPECT_EQ(facts.number(id, "x"), std::floor(facts.number(id, "x"))) << id;
            end = facts.number(id, "x") + facts.number(id, "width");
        }
        EXPECT_EQ(end, x + w - 2);
        for (double px = x + 2; px < x + w - 2; ++px) {
            const auto p = pixel(strip, px, y + h / 2);
            // Every hue of the strip has one channel at 83 % of full.
            EXPECT_GE(std::max({p[0], p[1], p[2]}), 200) << px;
        }
    }
}

// Mods, Servers, Versions and Settings open on one heading: in each look the
// same title size with the subtitle the same distance under it, and in the
// glass look the title at the same place.
TEST_F(LookWindow, PagesShareOneHeading) {
    const struct {
        const char* name;
        const char* settings;
        bool glass;
    } looks[] = {{"dark-glass", R"({"appearance": "dark"})", true},
                 {"nord-dark", R"({"appearance": "dark", "theme": "nord"})", false}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        settings(look.settings);
        struct Place {
            double y, height, subtitle_gap;
        };
        std::map<std::string, Place> titles;
        const std::string servers = look.glass ? "servers-heading" : "servers";
        for (const auto& [page, heading] : std::map<std::string, std::string>{
                 {"Mods", "mods"}, {"Servers", servers}, {"Versions", "versions"}, {"Settings", "settings"}}) {
            const auto facts = window(fmt::format("click nav-{}; wait 200; grab {}", page, shot(page + "-" + look.name)));
            const std::string title = heading + "-title", subtitle = heading + "-subtitle";
            ASSERT_TRUE(facts.shown(title)) << page;
            ASSERT_TRUE(facts.shown(subtitle)) << page;
            const double y = facts.number(title, "y"), height = facts.number(title, "height");
            titles[page] = {y, height, facts.number(subtitle, "y") - (y + height)};
        }
        const auto& servers_place = titles["Servers"];
        for (const auto& [page, place] : titles) {
            EXPECT_EQ(place.height, servers_place.height) << page << ": the title's size";
            EXPECT_EQ(place.subtitle_gap, servers_place.subtitle_gap) << page << ": the subtitle's place";
            if (look.glass) {
                EXPECT_EQ(place.y, servers_place.y) << page << ": the title's place";
            }
        }
    }
}

// The glass side list's "+" sits on the heading's line at its end; the flat
// one stands under its heading, 2 px below it.
TEST_F(LookWindow, TheAddButtonSitsOnTheInstancesLine) {
    for (const bool glass : {true, false}) {
        SCOPED_TRACE(glass ? "glass" : "flat");
        settings(glass ? R"({"appearance": "dark"})" : R"({"appearance": "dark", "theme": "nord"})");
        const auto facts = window("wait 100; grab " + shot(glass ? "add-glass" : "add-flat"));
        if (glass)
            EXPECT_GT(facts.number("add-instance", "x"), facts.number("side-list", "x") + 100) << "at the heading's end";
        else
            EXPECT_GE(facts.number("add-instance", "y"),
                      facts.number("side-heading", "y") + facts.number("side-heading", "height"))
                << "under the heading";
        // Above the first row: the flat list scrolls with its heading, the glass one below it.
        // The flat list's rows follow the button with no gap between them.
        const double button_bottom = facts.number("add-instance", "y") + facts.number("add-instance", "height");
        if (glass)
            EXPECT_LT(button_bottom, facts.number("side-instance-torvane", "y"));
        else
            EXPECT_EQ(button_bottom, facts.number("side-instance-torvane", "y"));
    }
}

// The data-collection question draws every text in the bundled faces, those
// whose block names no family too, never in the system's fallback font.
TEST_F(LookWindow, TheConsentDialogDrawsInTheBundledFaces) {
    const auto facts = window("wait-for ask-ping; wait 100", {{"TORVANE_TEST_FIRST_START", "ask"}});
    std::size_t texts = 0;
    for (const auto& t : *facts.grab.find("texts")->as_array()) {
        ++texts;
        const auto family = t.find("family")->as_string()->view();
        EXPECT_TRUE(family == "Geist" || family == "Geist Mono" || family == "Bricolage Grotesque")
            << t.find("text")->as_string()->view() << ": " << family;
    }
    EXPECT_GT(texts, 10u);
}

// Every page's title and subtitle are the look's one heading: a flat theme's
// 36 px display title (its line 43 px) 10 px over the subtitle, the glass
// heading 26 px down with its subtitle 12 px under the 46 px title.
TEST_F(LookWindow, ThePagesHeadingsAreTheLooksOwn) {
    struct Case {
        const char* settings;
        const char* page;
        const char* title;
        double title_height, gap;
    };
    const char* nord = R"({"appearance": "dark", "theme": "nord", "opening_animation": false})";
    const char* glass = R"({"appearance": "dark", "opening_animation": false})";
    for (const Case& c : {Case{nord, "settings", "settings", 43, 10}, Case{nord, "versions", "versions", 43, 10},
                          Case{nord, "mods", "mods", 43, 10}, Case{nord, "servers", "servers", 43, 10},
                          Case{glass, "settings", "settings", 46, 12}, Case{glass, "versions", "versions", 46, 12}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.page, c.settings == nord ? "flat" : "glass"));
        settings(c.settings);
        const Facts facts = window("wait 1200", {{"TORVANE_LAUNCHER_PAGE", c.page}});
        const std::string title = std::string(c.title) + "-title", subtitle = std::string(c.title) + "-subtitle";
        ASSERT_TRUE(facts.shown(title));
        EXPECT_EQ(facts.number(title, "height"), c.title_height);
        EXPECT_NEAR(facts.number(subtitle, "y") - (facts.number(title, "y") + c.title_height), c.gap, 0.5);
        if (c.settings == glass) {
            EXPECT_NEAR(facts.number(title, "y") - facts.number(std::string(c.title) + "-heading", "y"), 26, 0.5);
        }
    }
}
