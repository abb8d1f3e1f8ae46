// The glass Mods page as a player meets it, against a local registry index:
// the rows with their counts, the pane beside or below them by the window's
// width, the sort menu, an install from the pane and its two-click removal,
// each checked through `mods list` afterwards. Grabs in both glass looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "appearance/appearance.hpp"
#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "platform/digest.hpp"
#include "support/build_archives.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"
#include "support/zip_writer.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

struct GlassModsPage : ::testing::Test {
    support::TempDir home;
    torvane_mods::Index registry_index = rf::index({});

    // Twelve registry mods, "ore" among them with a file to install.
    void SetUp() override {
        for (int i = 0; i < 11; ++i) registry_index.projects.push_back(rf::project(fmt::format("stone{:02}", i), "mod"));
        const auto file = home / "ore-1.0.tvmod";
        rf::write_zip(file, {{"torvane-mod.toml",
                              "id = \"ore\"\nname = \"ore\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = "
                              "[\"registries\"]\n",
                              true}});
        rf::publish_client_mod(registry_index, home.path(), "ore", "1.0", file);
        registry_index.projects.back().downloads = 1500;
        registry_index.projects.back().authors = {"Ann"};
        rf::write_file(home / "index.json", rf::index_text(registry_index));
        look("dark");
    }
    void look(std::string_view appearance) const {
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << fmt::format(R"({{"appearance": "{}"}})", appearance);
    }
    std::map<std::string, std::string> environment() const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    {"TORVANE_MOD_INDEX", (home / "index.json").string()}});
        return env;
    }
    window_test::GrabFacts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = environment();
        env["TORVANE_LAUNCHER_PAGE"] = "mods";
        window_test::make_headless(env, home / "grab", steps);
        for (const auto& [name, value] : extra) env[name] = value;
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        EXPECT_EQ(ran.err.find("GlassMods.qml"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("ModsStatus.qml"), std::string::npos) << ran.err;
        return {window_test::checked_facts(ran, home / "grab", {.binding_loops = false})};
    }
    std::string listed() const {
        return window_test::run_program(support::launcher_path(), {"--json", "mods", "list"}, environment()).out;
    }
    // The last grab's green channel `dx` px right of an element's left edge
    // (left of it when negative), on its middle row.
    int green_at(const window_test::GrabFacts& facts, const std::string& id, double dx) const {
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        EXPECT_TRUE(shot && facts.element(id)) << id;
        if (!shot || !facts.element(id)) return 0;
        const double y = facts.number(id, "y") + facts.number(id, "height") / 2;
        return window_test::colour_at(*shot, facts.number(id, "x") + dx, y)[1];
    }
};

// Ink (white in the dark look) at an alpha over a green channel of `under`.
int over(int under, double alpha) { return static_cast<int>(std::lround(under + (255 - under) * alpha)); }

// Modrinth's API answered by a stand-in on 127.0.0.1, every search with
// `search` (no hits unless given), and the overrides file pointing the window
// at it; a test adds the other routes it needs.
struct LocalModrinth {
    support::FakeHttp http;
    fs::path overrides;
    explicit LocalModrinth(const support::TempDir& home,
                           std::string search = R"({"hits": [], "offset": 0, "limit": 20, "total_hits": 0})") {
        http.route("GET", "/v2/search", support::Reply{.body = std::move(search)});
        overrides = support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", http.url("/")}});
    }
};

std::string shot(std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("mods-{}.png", name)).string();
}

// The registry's twelve mods: the placeholder counts them, rows show short
// download counts, and the pane of the first row offers its install. At
// 1200 px the tabs sit beside the heading and the pane beside the rows; at
// 1199 the tabs are a strip of their own and the pane goes below the rows.
TEST_F(GlassModsPage, RowsAndThePaneByWidth) {
    auto wide = window("resize 1200 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; click mods-row-ore; wait-for mods-detail-title Name ore; "
                       "grab " + shot("glass-dark-glass"));
    EXPECT_EQ(wide.text("mods-search-placeholder"), "Search 12 Torvane mods");
    EXPECT_EQ(wide.text("mods-row-ore-status"), "1.5k");
    EXPECT_EQ(wide.text("mods-row-install-ore-label"), "Install");
    EXPECT_EQ(wide.text("mods-detail-install-ore-label"), "Install in Torvane");
    EXPECT_EQ(wide.text("mods-detail-meta"), "by Ann \u00B7 MIT") << "the registry names no source for Ann's work";
    EXPECT_EQ(wide.text("mods-detail-downloads"), "1,500 downloads");
    EXPECT_EQ(wide.text("mods-target"), "Installs into Torvane.");
    EXPECT_EQ(wide.text("mods-subtitle"),
              "Everything you install goes into Torvane. Pick another instance on the left to fill that one.");
    EXPECT_FALSE(wide.element("mods-kind-tabs"));
    EXPECT_GT(wide.number("mods-detail", "x"), wide.number("mods-row-ore", "x") + wide.number("mods-row-ore", "width"))
        << "the pane beside the rows";
    EXPECT_TRUE(wide.shown("mods-tab-Mods"));
    EXPECT_FALSE(wide.shown("empty-page-note"));

    const auto narrow = window("resize 1199 760; wait-for mods-search-placeholder Search 12 Torvane mods; grab " + shot("narrow-dark-glass"));
    EXPECT_TRUE(narrow.shown("mods-kind-tabs"));
    EXPECT_GT(narrow.number("mods-tab-Mods", "y"), narrow.number("mods-title", "y") + 20) << "the tabs below the heading";
    std::size_t rows = 0;
    for (const auto& e : *narrow.grab.find("elements")->as_array()) {
        const auto id = e.find("id")->as_string()->view();
        if (!id.starts_with("mods-row-") || id.starts_with("mods-row-install-") || id.ends_with("-status")) continue;
        ++rows;
        // Inside the main panel's padding of 8 px.
        EXPECT_EQ(narrow.number(id, "width"), narrow.number("mods-results", "width") - 16) << id << ": the rows take the whole width";
    }
    EXPECT_GT(rows, 0u);
    EXPECT_EQ(narrow.number("mods-main-panel", "width"), narrow.number("mods-results", "width"));

    look("light");
    window("resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; click mods-row-ore; wait-for mods-detail-title Name ore; grab " +
           shot("glass-light-glass"));
}

// Wide, the pane follows the page down while the rows scroll, but stops at
// the end of the rows' panel rather than running over the sections below it;
// a pane taller than the rows stays at their top and scrolls with them.
TEST_F(GlassModsPage, ThePaneStopsAtTheEndOfTheRows) {
    const std::string open = "resize 1280 600; wait-for mods-search-placeholder Search 12 Torvane mods; ";
    const auto bottom = window(open + "wheel mods-results -3000; grab " + shot("pane-list-end"));
    ASSERT_TRUE(bottom.shown("mods-detail"));
    // The rows' panel ends 8 px below the last row.
    double rows_end = -1e9;
    for (const auto& e : *bottom.grab.find("elements")->as_array()) {
        const auto id = e.find("id")->as_string()->view();
        if (!id.starts_with("mods-row-") || id.starts_with("mods-row-install-") || id.ends_with("-status")) continue;
        rows_end = std::max(rows_end, bottom.number(id, "y") + bottom.number(id, "height") + 8);
    }
    EXPECT_LE(bottom.number("mods-detail", "y") + bottom.number("mods-detail", "height"), rows_end + 1)
        << "the pane runs past the rows' panel";

    const auto middle = window(open + "wheel mods-results -300");
    EXPECT_NEAR(middle.number("mods-detail", "y"), middle.number("mods-results", "y"), 1) << "the pane in view";

    const auto one = window(open + "click mods-search; type ore; key Return; wait-gone mods-row-stone00; "
                                   "wait-for mods-detail-title Name ore; wheel mods-results -3000; grab " + shot("pane-one-row"));
    EXPECT_NEAR(one.number("mods-detail", "y"), one.number("mods-sort", "y") - 12, 1) << "the pane at the body's top";
    // Scrolled up, what of it is above the page is cut, not drawn over the top
    // bar: every text of it still seen reaches into the page.
    const auto field_of = [](const json::Value& text, std::string_view name) {
        const auto* v = text.find(name);
        if (const auto* f = v->as_f64()) return *f;
        if (const auto* i = v->as_i64()) return static_cast<double>(*i);
        return static_cast<double>(*v->as_u64());
    };
    for (const auto& t : *one.grab.find("texts")->as_array()) {
        if (t.find("id")->as_string()->view().starts_with("mods-detail")) {
            EXPECT_GT(field_of(t, "y") + field_of(t, "height"), one.number("mods-results", "y"))
                << t.find("id")->as_string()->view();
        }
    }
}

// Scrolled to its end, the page keeps 48 px below its last panel (the GitHub
// card's, 20 px around the card).
TEST_F(GlassModsPage, ThePageEndsFortyEightPixelsBelowItsLastPanel) {
    const auto end = window("resize 1280 600; wait-for mods-search-placeholder Search 12 Torvane mods; "
                            "wheel mods-results -3000; wheel mods-results -3000");
    const double page_end = end.number("mods-results", "y") + end.number("mods-results", "height");
    EXPECT_EQ(page_end - (end.number("github-card", "y") + end.number("github-card", "height") + 20), 48);
}

// The main panel's frost lies under the search line and the rows it holds,
// at the window's first size, before and after the wheel moves the rows, in
// both glass looks: at rest it starts 12 px above the search line, scrolled it
// covers the whole list in view, and at the end it stops 8 px below the last row.
TEST_F(GlassModsPage, TheMainPanelsFrostFollowsTheRows) {
    const std::string open = "wait-for mods-search-placeholder Search 12 Torvane mods; ";
    for (const char* appearance : {"dark", "light"}) {
        look(appearance);
        const std::string name = std::string("frost-") + appearance + "-glass";
        const auto rest = window(open + "grab " + shot(name));
        EXPECT_NEAR(rest.number("mods-main-panel-layer", "y"), rest.number("mods-sort", "y") - 12, 1) << appearance;
        EXPECT_GE(rest.number("mods-main-panel-layer", "y") + rest.number("mods-main-panel-layer", "height"),
                  rest.number("mods-results", "y") + rest.number("mods-results", "height"))
            << appearance << ": the rows below the panel's end have no frost";

        const auto scrolled = window(open + "wheel mods-results -300; grab " + shot(name + "-scrolled"));
        EXPECT_LE(scrolled.number("mods-main-panel-layer", "y"), scrolled.number("mods-results", "y")) << appearance;
        EXPECT_GE(scrolled.number("mods-main-panel-layer", "y") + scrolled.number("mods-main-panel-layer", "height"),
                  scrolled.number("mods-results", "y") + scrolled.number("mods-results", "height"))
            << appearance;

        const auto end = window(open + "wheel mods-results -3000; grab " + shot(name + "-end"));
        double rows_end = -1e9;
        for (const auto& e : *end.grab.find("elements")->as_array()) {
            const auto id = e.find("id")->as_string()->view();
            if (!id.starts_with("mods-row-") || id.starts_with("mods-row-install-") || id.ends_with("-status")) continue;
            rows_end = std::max(rows_end, end.number(id, "y") + end.number(id, "height") + 8);
        }
        EXPECT_NEAR(end.number("mods-main-panel-layer", "y") + end.number("mods-main-panel-layer", "height"), rows_end, 1)
            << appearance;
    }
}

// The result rows are the kit's row surfaces: ink at 10 % on the selected
// row, no fill on the others until 5 % ink shows under the pointer. (The pixels
// just beside a row show what lies under it.)
TEST_F(GlassModsPage, TheResultRowsAreRowSurfaces) {
    const std::string open = "resize 1200 760; wait-for mods-search-placeholder Search 12 Torvane mods; "
                             "click mods-row-stone00; wait-for mods-detail-title stone00; ";
    // The green channel just inside a row's left edge, and just outside it.
    const auto inside_and_out = [&](const window_test::GrabFacts& facts, const std::string& id) {
        return std::pair{green_at(facts, id, 3), green_at(facts, id, -3)};
    };
    const auto rest = window(open + "hover mods-search; wait 300; grab " + shot("rows-dark-glass"));
    const auto [selected, beside_selected] = inside_and_out(rest, "mods-row-stone00");
    EXPECT_NEAR(selected, over(beside_selected, 0.10), 3) << "10% ink while selected";
    const auto [bare, beside_bare] = inside_and_out(rest, "mods-row-ore");
    EXPECT_NEAR(bare, beside_bare, 2) << "no fill at rest";
    const auto hovered = window(open + "hover mods-row-ore; wait 300");
    const auto [lit, beside_lit] = inside_and_out(hovered, "mods-row-ore");
    EXPECT_NEAR(lit, over(beside_lit, 0.05), 3) << "5% ink under the pointer";
}

// The command palette offers a registry mod the selected instance lacks;
// Enter on it installs it, as the page's own Install does.
TEST_F(GlassModsPage, ThePalettesInstallInstallsTheMod) {
    const auto facts = window("wait-for mods-row-ore; key Ctrl+K; wait-for palette-query; type name ore; "
                              "wait-for palette-row-0-label Install; grab " +
                              shot("palette-install") + "; key Return; wait-for mods-notice-text Installed");
    EXPECT_EQ(facts.text("mods-notice-text").rfind("Installed Name ore 1.0", 0), 0u) << facts.text("mods-notice-text");
    EXPECT_NE(listed().find("\"ore\""), std::string::npos) << listed();
}

// "More" under a full page of results and a row's "Install" are the kit's
// glass buttons (36 and 32 px): 8% ink at rest and 14% under the pointer, and
// tab stops that Space presses.
TEST_F(GlassModsPage, MoreAndTheRowsInstallAreGlassButtons) {
    window("wait-for mods-row-install-ore; reveal mods-row-install-ore; focus mods-row-install-ore; key Space; "
           "wait-for mods-notice-text Installed");
    EXPECT_NE(listed().find("\"ore\""), std::string::npos) << listed();
    auto index = rf::index({});
    for (int i = 0; i < 24; ++i) index.projects.push_back(rf::project(fmt::format("stone{:02}", i), "mod"));
    rf::write_file(home / "index.json", rf::index_text(index));
    // Inside the button's left edge, and just outside it.
    const auto fill = [&](const window_test::GrabFacts& facts, const std::string& id) {
        return std::pair{green_at(facts, id, 4), green_at(facts, id, -3)};
    };
    struct Case {
        std::string id, label;
        double height;
    };
    for (const auto& c : {Case{"mods-more", "More", 36}, Case{"mods-row-install-stone00", "Install", 32}}) {
        SCOPED_TRACE(c.id);
        const auto rest = window("wait-for mods-more; reveal " + c.id + "; hover mods-search; wait 300");
        EXPECT_EQ(rest.text(c.id + "-label"), c.label);
        EXPECT_EQ(rest.number(c.id, "height"), c.height);
        EXPECT_NEAR(rest.number(c.id + "-label", "x") - rest.number(c.id, "x"), 14, 1);
        const auto [at_rest, beside] = fill(rest, c.id);
        EXPECT_NEAR(at_rest, over(beside, 0.08), 1) << "8% ink at rest";
        const auto hovered = window("wait-for mods-more; reveal " + c.id + "; hover " + c.id + "; wait 300");
        const auto [lit, beside_lit] = fill(hovered, c.id);
        EXPECT_NEAR(lit, over(beside_lit, 0.14), 2) << "14% ink under the pointer";
    }
}

// "More" stands in its own row of 8 px padding inside the main panel's 8 px:
// 16 px in from the panel's edge, and 8 px under the last row, in both glass
// looks, wide (1200 px) and narrow (1199 px).
TEST_F(GlassModsPage, TheMoreRowsPaddingInsideTheMainPanel) {
    auto index = rf::index({});
    for (int i = 0; i < 24; ++i) index.projects.push_back(rf::project(fmt::format("stone{:02}", i), "mod"));
    rf::write_file(home / "index.json", rf::index_text(index));
    for (const char* appearance : {"dark", "light"})
        for (const int width : {1200, 1199}) {
            SCOPED_TRACE(fmt::format("{} {}", appearance, width));
            look(appearance);
            const auto facts = window(fmt::format("resize {} 760; wait-for mods-more; reveal mods-more; wait 300; grab {}",
                                                  width, shot(fmt::format("more-{}-{}-glass", width, appearance))));
            ASSERT_TRUE(facts.shown("mods-more"));
            double last_row_end = -1e9;
            for (const auto& e : *facts.grab.find("elements")->as_array()) {
                const auto id = e.find("id")->as_string()->view();
                if (!id.starts_with("mods-row-") || id.starts_with("mods-row-install-") || id.ends_with("-status")) continue;
                last_row_end = std::max(last_row_end, facts.number(id, "y") + facts.number(id, "height"));
            }
            EXPECT_EQ(facts.number("mods-more", "x") - facts.number("mods-main-panel", "x"), 16);
            EXPECT_EQ(facts.number("mods-more", "y") - last_row_end, 8) << "under the last row";
            // The panel's own 8 px below the row's 8 px.
            EXPECT_EQ(facts.number("mods-main-panel", "y") + facts.number("mods-main-panel", "height") -
                          (facts.number("mods-more", "y") + facts.number("mods-more", "height")),
                      16);
        }
}

// After the body the extras follow in their order, each a panel across the
// page, 10 px apart: the running install's lines, the GitHub section (a
// Torvane target's mods) or the modpacks section (modpacks), then the
// Installed section, with the pane beside the rows (wide) as well as below
// them (narrow).
TEST_F(GlassModsPage, TheExtrasFollowTheBodyInTheirOrder) {
    const auto bottom = [](const window_test::GrabFacts& facts, std::string_view id) {
        return facts.number(id, "y") + facts.number(id, "height");
    };
    fs::create_directories(home / "game" / "torvane-mods");
    rf::write_file(home / "game" / "torvane-mods" / "ore.tvmod", "mod");
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [{"source": "torvane", "project": "ore",
        "slug": "ore", "title": "Ore", "kind": "mod", "version": "1", "number": "1.0", "file": "torvane-mods/ore.tvmod",
        "checksum": "00", "page": ""}]})";
    for (const int width : {1280, 1199}) {
        SCOPED_TRACE(width);
        rf::write_file(home / "game" / "torvane-mods.txt", "mod.ore:true\n");
        // A switch's notice stands first.
        const auto facts = window(fmt::format("resize {} 760; wait-for mods-installed; reveal mods-installed; "
                                              "wait-for mods-switch-ore-label On; click mods-switch-ore-knob; "
                                              "wait-for mods-notice-text is off; wheel mods-results -3000; "
                                              "wheel mods-results -3000; grab {}",
                                              width, shot(fmt::format("extras-{}-dark-glass", width))));
        ASSERT_TRUE(facts.shown("mods-notice-panel"));
        ASSERT_TRUE(facts.shown("mods-github-panel"));
        ASSERT_TRUE(facts.shown("mods-installed"));
        EXPECT_NEAR(facts.number("mods-github-panel", "y"), bottom(facts, "mods-notice-panel") + 10, 1);
        EXPECT_NEAR(facts.number("mods-installed", "y"), bottom(facts, "mods-github-panel") + 10, 1) << "Installed last";
        for (const char* id : {"mods-notice-panel", "mods-github-panel", "mods-installed"})
            EXPECT_EQ(facts.number(id, "width"), facts.number("mods-results", "width")) << id << ": across the page";
    }

    // Modpacks: the section of the packs, then what the target holds of them
    // (a pack's record whose file lies in a content folder).
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [{"source": "torvane", "project": "pack",
        "slug": "pack", "title": "Pack", "kind": "modpack", "version": "1", "number": "1.0", "file": "mods/pack.zip",
        "checksum": "00", "page": ""}]})";
    const auto packs = window("resize 1280 760; click mods-tab-Modpacks; wait-for modpacks; wait-for mods-installed; "
                              "wheel mods-results -3000; wheel mods-results -3000; grab " + shot("extras-packs-dark-glass"));
    ASSERT_TRUE(packs.shown("modpacks"));
    ASSERT_TRUE(packs.shown("mods-installed"));
    EXPECT_FALSE(packs.shown("mods-github-panel"));
    EXPECT_NEAR(packs.number("mods-installed", "y"), bottom(packs, "modpacks") + 10, 1) << "Installed last";
    EXPECT_EQ(packs.number("modpacks", "width"), packs.number("mods-results", "width"));
}

// The pane's main button runs across the pane, 44 px high with its label
// centred: to install, the kit's primary button (full ink with the fill's
// opposite for its text, 90% opaque under the pointing hand); to remove, the
// kit's glass button on 8% ink, its armed "Remove for good" in the danger ink.
TEST_F(GlassModsPage, ThePanesButtonIsTheKitsPrimaryOrGlassButton) {
    const auto shape = [](const window_test::GrabFacts& facts, const std::string& id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(facts.number(id, "height"), 44);
        EXPECT_NEAR(facts.number(id, "width"), facts.number("mods-detail", "width") - 48, 1) << "across the pane";
        const double left = facts.number(id + "-label", "x") - facts.number(id, "x");
        const double right = facts.number(id, "x") + facts.number(id, "width") - facts.number(id + "-label", "x") -
                             facts.number(id + "-label", "width");
        EXPECT_NEAR(left, right, 1) << "the label centred";
    };
    const std::string open = "resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; "
                             "click mods-row-ore; wait-for mods-detail-install-ore; ";
    struct Look {
        const char* appearance;
        int fill;
        const char* text;
    };
    for (const auto& l : {Look{"dark", 255, "#100a1f"}, Look{"light", 0x0a, "#ffffff"}}) {
        SCOPED_TRACE(l.appearance);
        look(l.appearance);
        const auto rest = window(open + "hover mods-search; wait 200; grab " + shot(fmt::format("pane-install-{}-glass", l.appearance)));
        shape(rest, "mods-detail-install-ore");
        EXPECT_NEAR(green_at(rest, "mods-detail-install-ore", 4), l.fill, 2) << "full ink";
        EXPECT_EQ(rest.element("mods-detail-install-ore-label")->find("textColour")->as_string()->view(), l.text);
        const auto hovered = window(open + "hover mods-detail-install-ore; wait 200");
        EXPECT_NEAR(hovered.opacity("mods-detail-install-ore"), 0.9, 0.01);
        EXPECT_EQ(hovered.grab.find("cursor")->as_string()->view(), "pointing-hand");
    }

    look("dark");
    const auto removal = window(open + "click mods-detail-install-ore; wait-for mods-notice-text Installed; "
                                       "wait-for mods-detail-remove-ore; hover mods-search; wait 200; grab " + shot("pane-remove-dark-glass"));
    shape(removal, "mods-detail-remove-ore");
    const int beside = green_at(removal, "mods-detail-remove-ore", -3);
    EXPECT_NEAR(green_at(removal, "mods-detail-remove-ore", 4), over(beside, 0.08), 1) << "8% ink";
    EXPECT_EQ(removal.element("mods-detail-remove-ore-label")->find("textColour")->as_string()->view(), "#ffffff");
    const auto armed = window("resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; "
                              "click mods-row-ore; wait-for mods-detail-remove-ore; click mods-detail-remove-ore; "
                                     "wait-for mods-detail-remove-ore-label Remove for good; grab " + shot("pane-armed-dark-glass"));
    EXPECT_NE(armed.element("mods-detail-remove-ore-label")->find("textColour")->as_string()->view(), "#ffffff")
        << "the danger ink";
}

// The pane's "Its page" is the kit's text link: full ink, underlined only
// under the pointer.
// The pane's title and the registry's notes keep their fixed line heights,
// and the notes read in the meta line's muted ink.
TEST_F(GlassModsPage, ThePanesTitleAndNotesKeepTheirLineHeights) {
    const auto ore = window("resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; "
                            "click mods-row-ore; wait-for mods-detail-title Name ore; grab " + shot("pane-lines-dark-glass"));
    EXPECT_EQ(ore.number("mods-detail-title", "height"), 30) << "one line of the title";
    ASSERT_TRUE(ore.shown("mods-detail-notes"));
    const auto notes = ore.number("mods-detail-notes", "height");
    EXPECT_GT(notes, 20) << "the notes wrap";
    EXPECT_EQ(std::fmod(notes, 20.0), 0) << notes << ": whole lines of 20 px";
    EXPECT_NEAR(ore.number("mods-detail-notes", "textAlpha"), 0.55, 0.01);
}

// A Modrinth mod made only for a game older than the port reaches: the pane
// says it doesn't run in the muted meta ink (not the rows' fainter status
// ink), explains why and offers only the faded refusal.
TEST_F(GlassModsPage, ThePaneOfAModThatDoesntRun) {
    LocalModrinth modrinth(home, R"({"hits": [
        {"project_id": "dim", "slug": "dim", "title": "Dim", "description": "Soft shadows.", "author": "Ann",
         "downloads": 900, "project_type": "mod", "categories": ["fabric"], "versions": ["1.20.1"]}],
        "offset": 0, "limit": 20, "total_hits": 1})");
    for (const auto* appearance : {"dark", "light"}) {
        look(appearance);
        const auto pane = window(fmt::format("resize 1280 760; wait-for mods-source-Modrinth; click mods-source-Modrinth; "
                                             "wait-for mods-everything-switch; click mods-everything-switch; wait-for mods-row-dim; "
                                             "click mods-row-dim; wait-for mods-detail-cannot; hover mods-detail-cannot; wait 100; grab {}",
                                             shot(fmt::format("doesnt-run-{}-glass", appearance))),
                                 {{"TORVANE_ENDPOINT_OVERRIDES", modrinth.overrides.string()}});
        SCOPED_TRACE(appearance);
        EXPECT_EQ(pane.text("mods-detail-meta"), "by Ann \u00B7 from Modrinth");
        EXPECT_EQ(pane.text("mods-detail-fit"), "Doesn't run in Torvane");
        EXPECT_NEAR(pane.number("mods-detail-fit", "textAlpha"), 0.55, 0.01);
        EXPECT_EQ(pane.text("mods-detail-explanation"), "Made for 1.20.1: Torvane ports mods made for 1.21 and later.");
        EXPECT_EQ(pane.text("mods-detail-cannot-label"), "Doesn't run");
        EXPECT_NEAR(pane.opacity("mods-detail-cannot"), 0.5, 0.01);
        EXPECT_EQ(pane.grab.find("cursor")->as_string()->view(), "arrow") << "it takes no click";
        EXPECT_FALSE(pane.element("mods-detail-install-dim"));
    }
}

// A Modrinth mod whose fit only its jar settles, the jar out of reach: the
// pane reads "Partly" in the warning colour of its row's verdict, says why
// below it and still offers the install.
TEST_F(GlassModsPage, ThePaneOfAModPartlyKnown) {
    LocalModrinth modrinth(home, R"({"hits": [
        {"project_id": "half", "slug": "half", "title": "Half", "description": "Some of it.", "author": "Ann",
         "downloads": 900, "project_type": "mod", "categories": ["fabric"], "versions": ["1.21.4"]}],
        "offset": 0, "limit": 20, "total_hits": 1})");
    for (const auto* appearance : {"dark", "light"}) {
        look(appearance);
        const auto pane = window(fmt::format("resize 1280 760; wait-for mods-source-Modrinth; click mods-source-Modrinth; "
                                             "wait-for mods-row-half; click mods-row-half; wait-for mods-detail-install-half; grab {}",
                                             shot(fmt::format("partly-{}-glass", appearance))),
                                 {{"TORVANE_ENDPOINT_OVERRIDES", modrinth.overrides.string()}});
        SCOPED_TRACE(appearance);
        EXPECT_EQ(pane.text("mods-detail-fit"), "Partly in Torvane");
        EXPECT_EQ(pane.text("mods-row-half-status"), "Partly");
        EXPECT_EQ(pane.element("mods-detail-fit")->find("textColour")->as_string()->view(),
                  pane.element("mods-row-half-status")->find("textColour")->as_string()->view());
        EXPECT_NEAR(pane.number("mods-detail-fit", "textAlpha"), 1, 0.01);
        EXPECT_TRUE(pane.text("mods-detail-explanation").starts_with("Not checked: ")) << pane.text("mods-detail-explanation");
        EXPECT_NEAR(pane.number("mods-detail-explanation", "textAlpha"), 0.55, 0.01);
        EXPECT_NEAR(pane.number("mods-detail-downloads", "y") -
                        (pane.number("mods-detail-explanation", "y") + pane.number("mods-detail-explanation", "height")),
                    16, 0.5);

        // The nord row says the same: the pill and the check's failure as its reason.
        std::ofstream(home / "launcher" / "settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        const auto row = window(fmt::format("resize 1280 1000; wait-for mods-source-Modrinth; click mods-source-Modrinth; "
                                            "wait-for mods-install-half; wait-for mods-reason-half; grab {}",
                                            shot(fmt::format("partly-row-{}-nord", appearance))),
                                {{"TORVANE_ENDPOINT_OVERRIDES", modrinth.overrides.string()}});
        EXPECT_EQ(row.text("mods-verdict-half-label"), "Partly");
        EXPECT_EQ(row.text("mods-reason-half"), pane.text("mods-detail-explanation"));
        EXPECT_FALSE(row.element("mods-port-half"));
    }
}

// A Fabric mod for the game whose jar holds a recipe of its own type: the
// check ports the version in part, so the row and the pane read "Partly"
// with the check's summary in both glass looks, and the nord row and project
// page do too, the page listing what ports and what doesn't.
TEST_F(GlassModsPage, AModThatPortsInPartShowsItsSummary) {
    const auto jar = support::write_zip(
        {{"fabric.mod.json", R"({"schemaVersion": 1, "id": "gems", "version": "1.0", "license": "MIT"})"},
         {"data/gems/recipe/odd.json", R"({"type": "gems:infuse"})"},
         {"assets/gems/models/item/gem.json", R"({"parent": "item/generated"})"}});
    LocalModrinth modrinth(home, R"({"hits": [
        {"project_id": "GG", "slug": "gems", "title": "Gems", "description": "Shiny gems.", "author": "Ann",
         "downloads": 900, "project_type": "mod", "categories": ["fabric"], "versions": ["26.3"]}],
        "offset": 0, "limit": 20, "total_hits": 1})");
    modrinth.http.route("GET", "/v2/project/GG",
                        support::Reply{.body = R"({"id": "GG", "slug": "gems", "title": "Gems", "project_type": "mod",
                            "game_versions": ["26.3"], "loaders": ["fabric"]})"});
    modrinth.http.route(
        "GET", "/v2/project/GG/version",
        support::Reply{.body = fmt::format(
                           R"([{{"id": "GG1", "version_number": "1.0", "date_published": "2026-01-01T00:00:00Z",
                               "game_versions": ["26.3"], "loaders": ["fabric"], "dependencies": [],
                               "files": [{{"url": "https://cdn.modrinth.com/data/gems-1.0.jar", "filename": "gems-1.0.jar",
                               "primary": true, "size": {}, "hashes": {{"sha512": "{}"}}}}]}}])",
                           jar.size(), platform::digest::hex_of(platform::digest::Algorithm::sha512, jar))});
    modrinth.http.route("GET", "/cdn/data/gems-1.0.jar", support::Reply{.body = jar});
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"https://api.modrinth.com/", modrinth.http.url("/")}, {"https://cdn.modrinth.com/", modrinth.http.url("/cdn/")}});
    const std::string summary = "1 item port; not 1 recipe of a type Torvane doesn't have.";
    for (const auto* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        look(appearance);
        const auto glass = window(fmt::format("resize 1280 760; wait-for mods-source-Modrinth; click mods-source-Modrinth; "
                                              "wait-for mods-row-GG; click mods-row-GG; wait-for mods-detail-install-GG; grab {}",
                                              shot(fmt::format("ports-in-part-{}-glass", appearance))),
                                  {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        EXPECT_EQ(glass.text("mods-row-GG-status"), "Partly");
        EXPECT_EQ(glass.text("mods-detail-fit"), "Partly in Torvane");
        EXPECT_EQ(glass.text("mods-detail-explanation"), summary);

        std::ofstream(home / "launcher" / "settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        // The nord row reads the check as the glass row does: the pill and,
        // under the detail line, the summary as the reason; no line of its own.
        const auto row = window(fmt::format("resize 1280 1000; wait-for mods-source-Modrinth; click mods-source-Modrinth; "
                                            "wait-for mods-install-GG; wait-for mods-reason-GG; grab {}",
                                            shot(fmt::format("ports-in-part-row-{}-nord", appearance))),
                                {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        EXPECT_EQ(row.text("mods-verdict-GG-label"), "Partly");
        EXPECT_EQ(row.text("mods-reason-GG"), summary);
        EXPECT_FALSE(row.element("mods-port-GG"));
        EXPECT_NEAR(row.number("mods-reason-GG", "y"),
                    row.number("mods-detail-GG", "y") + row.number("mods-detail-GG", "height"), 0.5)
            << "the reason follows the detail line (a Modrinth row has no ratings line)";
        const auto nord = window(fmt::format("resize 1280 760; wait-for mods-source-Modrinth; click mods-source-Modrinth; "
                                             "wait-for mods-install-GG; wait-for mods-reason-GG; grab {}; click mods-open-GG; "
                                             "wait-for mods-port-list-1; grab {}",
                                             shot(fmt::format("ports-in-part-{}-nord", appearance)),
                                             shot(fmt::format("ports-in-part-page-{}-nord", appearance))),
                                 {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        EXPECT_EQ(nord.text("mods-page-verdict"), "Partly");
        EXPECT_EQ(nord.text("mods-page-verdict-message"), summary);
        EXPECT_EQ(nord.text("mods-port-list-0-line-0"), "1 item");
        EXPECT_EQ(nord.text("mods-port-list-1-line-0"), "1 recipe of a type Torvane doesn't have");
    }
    // The check is made once and kept: the later windows read it from the cache.
    EXPECT_EQ(modrinth.http.count("/cdn/data/gems-1.0.jar"), 1u);
}

// The game project's own registry project, rated: its pane names Torvane as
// where it comes from, and stacks its lines at their gaps and inks, in both
// glass looks: the 64 px icon in 24 px of padding, the title 20 px below it,
// the meta line 4 px, the ratings 8, the summary, notes, fit line and count
// 16 each, the button 24 and "Its page" 12 below what comes before.
TEST_F(GlassModsPage, ThePaneOfTheGamesOwnProjectLineByLine) {
    auto index = rf::index({});
    for (int i = 0; i < 11; ++i) index.projects.push_back(rf::project(fmt::format("stone{:02}", i), "mod"));
    auto own = rf::project("tools", "mod");
    own.authors = {"Torvane"};
    own.source = "https://github.com/torvane/tools";
    own.downloads = 1234567;
    index.projects.push_back(own);
    rf::write_file(home / "index.json", rf::index_text(index));
    std::ofstream(home / "ratings.json") << R"({"projects": {"tools": {"count": 12345, "average": 4.5}}})";
    for (const auto* appearance : {"dark", "light"}) {
        look(appearance);
        SCOPED_TRACE(appearance);
        const auto pane = window(fmt::format("resize 1280 900; wait-for mods-search-placeholder Search 12 Torvane mods; "
                                             "wait-for mods-detail-title tools; wait-for mods-detail-rating-text 4.5 (12.3k); "
                                             "wait-for mods-detail-notes Made by Torvane; grab {}",
                                             shot(fmt::format("own-project-{}-glass", appearance))),
                                 {{"TORVANE_MOD_RATINGS", (home / "ratings.json").string()}});
        EXPECT_EQ(pane.text("mods-detail-meta"), "by Torvane \u00B7 from Torvane \u00B7 MIT");
        EXPECT_EQ(pane.text("mods-detail-downloads"), "1,234,567 downloads");
        EXPECT_EQ(pane.text("mods-detail-fit"), "Works in Torvane");
        EXPECT_FALSE(pane.shown("mods-detail-explanation")) << "a project that works needs no explanation";
        EXPECT_EQ(pane.text("mods-detail-page-tools"), "Its page");
        EXPECT_EQ(pane.number("mods-detail", "width"), 360);
        const auto top = [&](std::string_view id) { return pane.number(id, "y"); };
        const auto end = [&](std::string_view id) { return pane.number(id, "y") + pane.number(id, "height"); };
        EXPECT_EQ(pane.number("mods-detail-title", "x") - pane.number("mods-detail", "x"), 24);
        EXPECT_EQ(top("mods-detail-title") - top("mods-detail"), 24 + 64 + 20);
        const struct {
            std::string_view above, id;
            double gap;
        } gaps[] = {{"mods-detail-title", "mods-detail-meta", 4},
                    {"mods-detail-meta", "mods-detail-rating", 8},
                    {"mods-detail-rating", "mods-detail-summary", 16},
                    {"mods-detail-summary", "mods-detail-notes", 16},
                    {"mods-detail-notes", "mods-detail-fit", 16},
                    {"mods-detail-fit", "mods-detail-downloads", 16},
                    {"mods-detail-downloads", "mods-detail-install-tools", 24},
                    {"mods-detail-install-tools", "mods-detail-page-tools", 12}};
        for (const auto& g : gaps) EXPECT_NEAR(top(g.id) - end(g.above), g.gap, 0.5) << g.id << " below " << g.above;
        EXPECT_NEAR(end("mods-detail") - end("mods-detail-page-tools"), 24, 0.5) << "the padding below";
        const std::pair<std::string_view, double> inks[] = {{"mods-detail-title", 1},     {"mods-detail-meta", 0.55},
                                                            {"mods-detail-summary", 0.75}, {"mods-detail-notes", 0.55},
                                                            {"mods-detail-downloads", 0.55}};
        for (const auto& [id, share] : inks) EXPECT_NEAR(pane.number(id, "textAlpha"), share, 0.01) << id;
        EXPECT_NEAR(pane.number("mods-detail-summary", "height"), 22.4, 0.5) << "one summary line";
    }
    // Narrow, the pane follows the rows across the whole width.
    const auto narrow = window("resize 1199 1000; wait-for mods-detail-title tools; reveal mods-detail; grab " +
                               shot("own-project-narrow-light-glass"));
    EXPECT_EQ(narrow.number("mods-detail", "width"), narrow.number("mods-main-panel", "width"));
    for (const auto& e : *narrow.grab.find("elements")->as_array()) {
        const auto id = e.find("id")->as_string()->view();
        if (!id.starts_with("mods-row-") || id.starts_with("mods-row-install-") || id.ends_with("-status")) continue;
        EXPECT_GE(narrow.number("mods-detail", "y"), narrow.number(id, "y") + narrow.number(id, "height") + 10) << id;
    }
}

TEST_F(GlassModsPage, ThePanesPageLinkIsATextLink) {
    const std::string open = "resize 1200 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; "
                             "click mods-row-ore; wait-for mods-detail-title Name ore; reveal mods-detail-page-ore; ";
    const auto rest = window(open + "wait 200");
    EXPECT_EQ(rest.text("mods-detail-page-ore"), "Its page");
    const auto at_rest = window_test::text_ink(home / "grab" / "window.png", rest, "mods-detail-page-ore");
    EXPECT_GT(at_rest.brightest, 235) << "full ink";
    EXPECT_FALSE(at_rest.underlined);
    const auto hovered = window(open + "hover mods-detail-page-ore; wait 200; grab " + shot("page-link-hovered-dark-glass"));
    EXPECT_TRUE(window_test::text_ink(home / "grab" / "window.png", hovered, "mods-detail-page-ore").underlined);
}

// Text typed in the search box and not yet sent with Enter stays in the box
// through a redraw, and the next search (here a sort order) takes it.
TEST_F(GlassModsPage, ASortSearchesWhatTheBoxHolds) {
    const auto facts = window("resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; click mods-search; type ore; "
                              "click mods-sort; click mods-sort-pick-Downloads; wait-gone mods-row-stone00; wait-for mods-row-ore");
    EXPECT_FALSE(facts.shown("mods-search-placeholder")) << "the typed text was wiped";
    EXPECT_EQ(facts.text("mods-sort-label"), "Sort by: Downloads");
    EXPECT_FALSE(facts.element("mods-row-stone00"));
}

// A registry project's pane and page show its ratings from the registry's
// ratings document: the lit stars with the average and the short count, or
// "No ratings yet" for one it has none for; no document, no line. The page
// offers the sign-in that rates it. (The pane's line is awaited before the
// page opens in its place.)
TEST_F(GlassModsPage, ThePaneAndThePageShowTheRegistrysRatings) {
    std::ofstream(home / "ratings.json")
        << R"({"projects": {"ore": {"count": 12345, "average": 4.5}, "stone00": {"count": 0, "average": 3}}})";
    const std::map<std::string, std::string> rated = {{"TORVANE_MOD_RATINGS", (home / "ratings.json").string()}};
    const std::string open = "resize 1200 760; wait-for mods-search-placeholder Search 12 Torvane mods; ";
    auto facts = window(open + "reveal mods-row-ore; click mods-row-ore; wait-for mods-detail-title Name ore; "
                               "wait-for mods-detail-rating-text 4.5 (12.3k); grab " + shot("ratings-dark-glass") +
                               "; reveal mods-detail-page-ore; click mods-detail-page-ore; "
                               "wait-for mods-page-rating-text 4.5; grab " + shot("ratings-page-dark-glass"),
                        rated);
    EXPECT_EQ(facts.text("mods-page-rating-text"), "4.5 (12.3k)");
    EXPECT_TRUE(facts.shown("mods-page-stars"));
    EXPECT_EQ(facts.text("mods-rate-label"), "Sign in with GitHub to rate");
    EXPECT_FALSE(facts.shown("mods-star")) << "the project names no GitHub repository";

    look("light");
    facts = window(open + "reveal mods-row-stone00; click mods-row-stone00; wait-for mods-detail-title stone00; "
                          "wait-for mods-detail-rating-text No ratings yet; reveal mods-detail-page-stone00; "
                          "click mods-detail-page-stone00; wait-for mods-page-rating-text No ratings; grab " +
                          shot("ratings-page-light-glass"),
                   rated);
    EXPECT_EQ(facts.text("mods-page-rating-text"), "No ratings yet");
    EXPECT_FALSE(facts.shown("mods-page-stars"));
    facts = window(open + "reveal mods-row-ore; click mods-row-ore; wait-for mods-detail-title Name ore");
    EXPECT_FALSE(facts.shown("mods-detail-rating"));
    EXPECT_FALSE(facts.shown("mods-registry-row")) << "no page open";
}

// The registry's own listing offers four orders; a pick closes the menu and
// names itself on the button; a press on the button while open closes it.
TEST_F(GlassModsPage, TheSortMenu) {
    auto open = window("wait-for mods-search-placeholder Search 12 Torvane mods; click mods-sort; wait-for mods-sort-menu; grab " + shot("sort-dark-glass"));
    EXPECT_TRUE(open.shown("mods-sort-menu"));
    for (const char* label : {"Best match", "Downloads", "Newest", "Updated"})
        EXPECT_TRUE(open.shown(std::string("mods-sort-pick-") + label)) << label;
    EXPECT_FALSE(open.element("mods-sort-pick-Relevance"));
    EXPECT_TRUE(open.shown("mods-sort-pick-Best match-tick"));

    const auto picked = window("wait-for mods-search-placeholder Search 12 Torvane mods; click mods-sort; wait-for mods-sort-menu; "
                               "click mods-sort-pick-Newest; wait-for mods-sort-label Sort by: Newest");
    EXPECT_FALSE(picked.shown("mods-sort-menu"));
    EXPECT_EQ(picked.text("mods-sort-label"), "Sort by: Newest");

    const auto closed = window("wait-for mods-search-placeholder Search 12 Torvane mods; click mods-sort; wait-for mods-sort-menu; click mods-sort; "
                               "wait-gone mods-sort-menu; wait 200");
    EXPECT_FALSE(closed.shown("mods-sort-menu")) << "the press that closed it does not open it again";

    // The press that closes it goes on to what lies under it: a row, which it selects.
    const auto through = window("resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; "
                                "click mods-sort; wait-for mods-sort-menu; click mods-row-stone03; "
                                "wait-for mods-detail-title stone03; wait 200");
    EXPECT_FALSE(through.shown("mods-sort-menu"));
    EXPECT_NE(through.text("mods-detail-title").find("stone03"), std::string::npos) << through.text("mods-detail-title");
}

// The open menu hangs 52 px below the sort button, flush with its right
// edge, wherever the button goes while it is open: the rows wheeled up under
// it, the window made wider.
TEST_F(GlassModsPage, TheSortMenuFollowsItsButton) {
    for (const char* appearance : {"dark", "light"}) {
        look(appearance);
        for (const int width : {1200, 1199}) {
            SCOPED_TRACE(fmt::format("{} {}", appearance, width));
            const std::string open = fmt::format("resize {} 760; wait-for mods-search-placeholder Search 12 Torvane mods; "
                                                 "click mods-sort; wait-for mods-sort-menu; ",
                                                 width);
            const auto hangs = [](const window_test::GrabFacts& facts, std::string_view when) {
                ASSERT_TRUE(facts.shown("mods-sort-menu")) << when;
                EXPECT_EQ(facts.number("mods-sort-menu", "y") - facts.number("mods-sort", "y"), 52) << when;
                EXPECT_EQ(facts.number("mods-sort-menu", "x") + facts.number("mods-sort-menu", "width"),
                          facts.number("mods-sort", "x") + facts.number("mods-sort", "width"))
                    << when;
            };
            hangs(window(open + "wait 200"), "as it opens");
            const auto scrolled = window(open + "wheel mods-results -200; grab " +
                                         shot(fmt::format("sort-scrolled-{}-{}-glass", width, appearance)));
            EXPECT_LT(scrolled.number("mods-sort", "y"), 150) << "the rows moved up";
            hangs(scrolled, "after the wheel");
            hangs(window(open + "resize " + std::to_string(width + 100) + " 760; wait 300"), "wider");
            hangs(window(open + "wheel mods-results -200; resize " + std::to_string(width + 100) + " 760; wait 300"),
                  "wheeled, then wider");
        }
    }
}

// A row's action while it can act takes the pointing hand and its own
// click, which installs and leaves the row's pick alone. Dimmed ("Installed"
// here) it takes no click of its own: the pointer over it is the arrow, and a
// click on it reaches the row, which selects its project and installs nothing.
TEST_F(GlassModsPage, ADimmedRowActionLeavesTheClickToItsRow) {
    const std::string pick = "resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-stone00; "
                             "click mods-row-stone00; wait-for mods-detail-title stone00; reveal mods-row-ore; ";
    const auto live = window(pick + "hover mods-row-install-ore; wait 200");
    EXPECT_EQ(live.text("mods-row-install-ore-label"), "Install");
    EXPECT_EQ(live.grab.find("cursor")->as_string()->view(), "pointing-hand");
    const auto installed = window(pick + "click mods-row-install-ore; wait-for mods-notice-text Installed; wait 200");
    EXPECT_EQ(installed.text("mods-row-install-ore-label"), "Installed");
    EXPECT_NE(installed.text("mods-detail-title").find("stone00"), std::string::npos) << "the row kept its pick";
    for (const char* appearance : {"dark", "light"}) {
        look(appearance);
        for (const int width : {1200, 1199}) {
            SCOPED_TRACE(fmt::format("{} {}", appearance, width));
            const std::string open = fmt::format("resize {} 760; wait-for mods-search-placeholder Search 12 Torvane mods; "
                                                 "reveal mods-row-stone00; click mods-row-stone00; wait-for mods-detail-title stone00; "
                                                 "reveal mods-row-ore; wait-for mods-row-install-ore-label Installed; ",
                                                 width);
            const auto hovered = window(open + "hover mods-row-install-ore; wait 200; grab " +
                                        shot(fmt::format("dimmed-action-{}-{}-glass", width, appearance)));
            EXPECT_NEAR(hovered.opacity("mods-row-install-ore"), 0.5, 0.01);
            EXPECT_EQ(hovered.grab.find("cursor")->as_string()->view(), "arrow") << "it takes no click";
            const auto clicked = window(open + "click mods-row-install-ore; wait-for mods-detail-title Name ore; wait 200");
            EXPECT_EQ(clicked.text("mods-detail-title"), "Name ore") << "the row took the click";
            EXPECT_EQ(clicked.text("mods-row-install-ore-label"), "Installed");
            EXPECT_FALSE(clicked.shown("mods-notice-text")) << "nothing was installed";
        }
    }
}

// The page's spacing as its item tree has it, wide at 1200 px and narrow at
// 1199, in both glass looks: 26 px above the heading and 28 px from the tabs
// to the body, whose main panel and pane share one top side by side; the
// search line 4 px inside the panel's 8 px padding above and at the sides,
// 8 px over the next control; result rows 60 px high, their tile 10 px from
// the top and 12 px from the side.
TEST_F(GlassModsPage, TheHeaderTheSearchLineAndTheRowsKeepTheirSpacing) {
    for (const char* appearance : {"dark", "light"}) {
        look(appearance);
        for (const int width : {1200, 1199}) {
            SCOPED_TRACE(fmt::format("{} {}", appearance, width));
            const auto facts = window(fmt::format("resize {} 900; wait-for mods-search-placeholder Search 12 Torvane mods; "
                                                  "wait-for mods-detail-title; wait 200; grab {}",
                                                  width, shot(fmt::format("spacing-{}-{}-glass", width, appearance))));
            const auto top = [&](std::string_view id) { return facts.number(id, "y"); };
            const auto left = [&](std::string_view id) { return facts.number(id, "x"); };
            const auto bottom = [&](std::string_view id) { return top(id) + facts.number(id, "height"); };
            const auto right = [&](std::string_view id) { return left(id) + facts.number(id, "width"); };
            EXPECT_EQ(top("mods-title") - top("mods-results"), 26);
            EXPECT_EQ(top("mods-main-panel") - bottom("mods-tab-Mods"), 28) << "the tabs end the header";
            if (width == 1200) {
                EXPECT_EQ(bottom("mods-tab-Mods"), bottom("mods-subtitle")) << "side by side, on one bottom line";
                EXPECT_EQ(top("mods-detail"), top("mods-main-panel")) << "the body's row aligned to the top";
            } else {
                EXPECT_GE(top("mods-detail"), bottom("mods-main-panel-layer")) << "the pane below the rows";
            }
            EXPECT_EQ(top("mods-search") - top("mods-main-panel"), 12);
            EXPECT_EQ(top("mods-sort") - top("mods-main-panel"), 12);
            EXPECT_EQ(left("mods-search") - left("mods-main-panel"), 12);
            EXPECT_EQ(right("mods-main-panel") - right("mods-sort"), 12);
            EXPECT_EQ(top("mods-source") - bottom("mods-sort"), 8) << "the first control under the search line";
            EXPECT_EQ(facts.number("mods-row-stone00", "height"), 60);
            EXPECT_EQ(top("mods-badge-stone00") - top("mods-row-stone00"), 10);
            EXPECT_EQ(left("mods-badge-stone00") - left("mods-row-stone00"), 12);
            EXPECT_EQ(left("mods-row-stone00") - left("mods-main-panel"), 8);
        }
    }
}

// The kind tabs, the source tabs and the sort button are keyboard stops:
// Tab reaches them and Enter or Space picks them. The inert CurseForge pill
// sets both its words at the pills' 13 px.
TEST_F(GlassModsPage, TheTabsAndTheSortButtonTakeTheKeyboard) {
    LocalModrinth modrinth(home);
    const std::map<std::string, std::string> env{{"TORVANE_ENDPOINT_OVERRIDES", modrinth.overrides.string()}};
    const std::string open = "resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; ";
    const auto rest = window(open + "grab " + shot("tab-stops-dark-glass"), env);
    for (const char* id : {"mods-tab-Mods", "mods-tab-Modpacks", "mods-tab-Resource packs", "mods-tab-Shader packs",
                           "mods-tab-Data packs", "mods-source-Torvane", "mods-source-Modrinth", "mods-sort"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(rest.element(id));
        EXPECT_TRUE(rest.element(id)->find("tabStop")) << "Tab reaches it";
    }
    EXPECT_EQ(rest.text("mods-source-soon"), "CurseForge");
    EXPECT_EQ(rest.text("mods-source-soon-word"), "soon");
    EXPECT_EQ(rest.number("mods-source-soon", "fontSize"), 13);
    EXPECT_EQ(rest.number("mods-source-soon-word", "fontSize"), 13);

    const auto sorting = window(open + "click mods-search; key Tab; key Space; wait-for mods-sort-menu", env);
    EXPECT_TRUE(sorting.shown("mods-sort-menu")) << "Tab from the search box, then Space";
    const auto closed = window(open + "focus mods-sort; key Return; wait-for mods-sort-menu; key Return; wait-gone mods-sort-menu",
                               env);
    EXPECT_FALSE(closed.shown("mods-sort-menu")) << "Enter again closes it";

    const auto kind = window(open + "focus mods-tab-Modpacks; key Return; wait 300; grab " + shot("tab-picked-dark-glass"), env);
    EXPECT_EQ(kind.number("mods-tab-Modpacks-label", "fontWeight"), 500) << "picked";
    EXPECT_EQ(kind.number("mods-tab-Mods-label", "fontWeight"), 400);
    const auto source = window(open + "focus mods-source-Modrinth; key Space; wait 300", env);
    EXPECT_EQ(source.number("mods-source-Modrinth-label", "fontWeight"), 500) << "picked";
    EXPECT_EQ(source.number("mods-source-Torvane-label", "fontWeight"), 400);
}

// Install from the pane: the notice says what went where and `mods list` has
// it; the pane then offers its removal, which the second click carries out.
TEST_F(GlassModsPage, InstallThenRemoveForGood) {
    const auto installed = window("resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; click mods-row-ore; wait-for mods-detail-install-ore; "
                                  "click mods-detail-install-ore; wait-for mods-notice-text Installed; "
                                  "wait-for mods-detail-remove-ore");
    EXPECT_EQ(installed.text("mods-notice-text"),
              "Installed Name ore 1.0 into torvane-mods and turned it on, checksum checked (Options > Mods in the "
              "game).");
    EXPECT_EQ(installed.text("mods-row-install-ore-label"), "Installed");
    EXPECT_EQ(installed.text("mods-detail-remove-ore-label"), "Remove from Torvane");
    EXPECT_NE(listed().find("\"ore\""), std::string::npos);

    const auto armed = window("resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; click mods-row-ore; wait-for mods-detail-remove-ore; "
                              "click mods-detail-remove-ore; wait-for mods-detail-remove-ore-label Remove for good; "
                              "grab " + shot("remove-dark-glass"));
    EXPECT_EQ(armed.text("mods-detail-remove-ore-label"), "Remove for good");
    EXPECT_NE(listed().find("\"ore\""), std::string::npos) << "one click removes nothing";

    const auto removed = window("resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; click mods-row-ore; wait-for mods-detail-remove-ore; "
                                "click mods-detail-remove-ore; click mods-detail-remove-ore; "
                                "wait-for mods-notice-text Removed; wait-for mods-detail-install-ore");
    EXPECT_EQ(removed.text("mods-notice-text"), "Removed Name ore.");
    EXPECT_EQ(listed().find("\"ore\""), std::string::npos) << listed();
}

// The last result's notice stands after the body, never above it: wide, 10 px
// below the rows' panel or the pane beside it, whichever ends lower, across
// the page; narrow (the window's first size), below the pane that follows the
// rows. With a project's page open it leads that page's panel.
TEST_F(GlassModsPage, TheNoticeFollowsTheBody) {
    const std::string install = "wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; click mods-row-ore; "
                                "wait-for mods-detail-install-ore; click mods-detail-install-ore; wait-for mods-notice-text Installed; ";
    const auto bottom = [](const window_test::GrabFacts& facts, std::string_view id) {
        return facts.number(id, "y") + facts.number(id, "height");
    };
    const auto wide = window("resize 1280 760; " + install + "wheel mods-results -3000; grab " + shot("notice-wide-dark-glass"));
    ASSERT_TRUE(wide.shown("mods-notice-panel"));
    EXPECT_NEAR(wide.number("mods-notice-panel", "y"),
                std::max(bottom(wide, "mods-main-panel-layer"), bottom(wide, "mods-detail")) + 10, 1);
    EXPECT_EQ(wide.number("mods-notice-panel", "width"), wide.number("mods-results", "width"));
    EXPECT_GT(wide.number("mods-notice-panel", "y"), wide.number("mods-row-stone10", "y")) << "the notice above the rows";
    EXPECT_EQ(wide.number("mods-notice", "y") - wide.number("mods-notice-panel", "y"), 20) << "its card in the panel";

    // Each run installs anew into a fresh game folder.
    fs::remove_all(home / "game");
    const auto page = window("resize 1280 760; " + install + "reveal mods-detail-page-ore; click mods-detail-page-ore; "
                             "wait-for mods-back; grab " + shot("notice-page-dark-glass"));
    ASSERT_TRUE(page.shown("mods-notice"));
    EXPECT_LT(bottom(page, "mods-notice"), page.number("mods-back", "y")) << "the notice leads the project's panel";
    EXPECT_NEAR(page.number("mods-notice", "y"), page.number("mods-project-panel", "y") + 20, 1) << "inside it";
    EXPECT_FALSE(page.element("mods-notice-panel")) << "in no panel of its own";

    look("light");
    fs::remove_all(home / "game");
    const auto narrow = window("wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; click mods-row-ore; "
                               "wheel mods-results -3000; click mods-detail-install-ore; wait-for mods-notice-text Installed; "
                               "wheel mods-results -3000; grab " + shot("notice-narrow-light-glass"));
    ASSERT_TRUE(narrow.shown("mods-notice-panel"));
    EXPECT_NEAR(narrow.number("mods-notice-panel", "y"), bottom(narrow, "mods-detail") + 10, 1);
    EXPECT_EQ(narrow.number("mods-notice-panel", "width"), narrow.number("mods-results", "width"));
}

// The installed section under the results: the installed mod's row with its
// details and checksum; its switch turns it off in torvane-mods.txt, and its
// remove asks a second click before the file goes to the trash.
TEST_F(GlassModsPage, InstalledRowsSwitchAndRemove) {
    const std::string open = "resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; ";
    const auto switched = window(open + "reveal mods-row-ore; click mods-row-ore; wait-for mods-detail-install-ore; "
                                 "click mods-detail-install-ore; wait-for mods-notice-text Installed; "
                                 "wait-for mods-installed; reveal mods-installed; wait-for mods-installed-ore-title Name ore; "
                                 "reveal mods-switch-ore; "
                                 "wait-for mods-switch-ore-label On; click mods-switch-ore-knob; "
                                 "wait-for mods-switch-ore-label Off; grab " + shot("installed-dark-glass"));
    EXPECT_EQ(switched.text("mods-installed-ore-detail"), "Unsigned \u00b7 1.0 \u00b7 torvane-mods/ore.tvmod")
        << "the registry names no source for Ann's work";
    EXPECT_TRUE(switched.text("mods-installed-ore-checksum").starts_with("checked: SHA-256 "));
    // Told on the page's status line, as every content action's result is; the section says nothing of it.
    EXPECT_EQ(switched.text("mods-notice-text"), "Name ore is off. The game reads this when it starts.");
    EXPECT_FALSE(switched.shown("mods-installed-notice"));
    EXPECT_EQ(support::read_file(home / "game" / "torvane-mods.txt").find("mod.ore"), std::string::npos)
        << "the line is gone";
    // The whole group switches, its word as much as its knob, in both looks.
    for (const auto& [settings, back] : {std::pair{R"({"appearance": "dark"})", "On"},
                                         std::pair{R"({"appearance": "dark", "theme": "nord"})", "Off"}}) {
        SCOPED_TRACE(settings);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        window("resize 1280 760; wait-for mods-installed; reveal mods-installed; wait-for mods-installed-ore-title Name ore; "
               "reveal mods-switch-ore; "
               "wait-for mods-switch-ore-label; click mods-switch-ore-label; wait-for mods-switch-ore-label " +
               std::string(back));
        EXPECT_EQ(support::read_file(home / "game" / "torvane-mods.txt").find("mod.ore") != std::string::npos,
                  std::string_view(back) == "On");
    }
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";

    const auto removed = window(open + "wait-for mods-installed; reveal mods-installed; wait-for mods-installed-ore-title Name ore; "
                                "reveal mods-remove-ore; "
                                "click mods-remove-ore; wait-for mods-remove-ore-label Remove for good; grab " + shot("installed-armed-dark-glass") + "; "
                                "click mods-remove-ore; wait-gone mods-installed-ore; wait-for mods-notice-text Removed");
    // Told on the page's status line, with the results of its other content actions.
    EXPECT_EQ(removed.text("mods-notice-text"), "Removed Name ore.");
    EXPECT_FALSE(removed.shown("mods-installed-notice"));
    EXPECT_FALSE(removed.shown("mods-installed-ore"));
    EXPECT_EQ(listed().find("\"ore\""), std::string::npos) << listed();
}

// The installed row's Remove and the pane's arm the one removal: armed on
// either, the other says "Remove for good" and its click removes the mod.
TEST_F(GlassModsPage, TheRowAndThePaneArmOneRemoval) {
    const std::string open = "resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; "
                             "click mods-row-ore; wait-for mods-detail-remove-ore; wait-for mods-installed-ore-title Name ore; ";
    struct Case {
        std::string name, arm, armed_label, other_label, other;
    };
    for (const auto& c : {Case{"the row arms", "mods-remove-ore", "mods-remove-ore-label", "mods-detail-remove-ore-label",
                               "mods-detail-remove-ore"},
                          Case{"the pane arms", "mods-detail-remove-ore", "mods-detail-remove-ore-label",
                               "mods-remove-ore-label", "mods-remove-ore"}}) {
        SCOPED_TRACE(c.name);
        const auto installed = window_test::run_program(support::launcher_path(), {"mods", "install", "ore", "--source", "torvane"},
                                                        environment());
        ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
        const auto armed = window(open + "reveal " + c.arm + "; click " + c.arm + "; wait-for " + c.armed_label +
                                  " Remove for good; wait 300");
        EXPECT_EQ(armed.text(c.other_label), "Remove for good");
        window(open + "reveal " + c.arm + "; click " + c.arm + "; wait-for " + c.armed_label + " Remove for good; reveal " +
               c.other + "; click " + c.other + "; wait-gone mods-installed-ore");
        EXPECT_EQ(listed().find("\"ore\""), std::string::npos) << listed();
    }
}

// A removal refused at its second click (the mod went meanwhile, by the
// command line) is told on the page's status line in both looks, and the
// installed section reads the folder again: the row that was armed is gone.
TEST_F(GlassModsPage, ARefusedRemovalIsToldOnTheStatusLineAndReadsTheInstalledAgain) {
    struct Case {
        std::string look, open, remove, notice;
    };
    const Case cases[] = {
        {"dark", "resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; reveal mods-row-ore; click mods-row-ore; ",
         "mods-detail-remove-ore", "mods-problem-text"},
        {"nord", "resize 1280 760; ", "mods-remove-ore", "mods-problem-text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        if (c.look == "nord")
            std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
        const auto installed =
            window_test::run_program(support::launcher_path(), {"mods", "install", "ore", "--source", "torvane"}, environment());
        ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
        const auto armed = home / "armed", gone = home / "gone";
        fs::remove(armed);
        fs::remove(gone);
        // Between the two clicks the command line removes the mod.
        std::thread elsewhere([&] {
            for (int i = 0; i < 2400 && !fs::exists(armed); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
            const auto removed = window_test::run_program(support::launcher_path(), {"mods", "remove", "ore"}, environment());
            EXPECT_EQ(removed.exit_code, 0) << removed.out << removed.err;
            std::ofstream(gone) << "";
        });
        const auto refused = window(c.open + "wait-for mods-installed-ore-title Name ore; reveal " + c.remove + "; click " +
                                    c.remove + "; wait-for " + c.remove + "-label Remove for good; touch " + armed.string() +
                                    "; wait-file " + gone.string() + "; reveal " + c.remove + "; click " + c.remove + "; wait-for " +
                                    c.notice + " wasn't; wait 1000");
        elsewhere.join();
        EXPECT_EQ(refused.text(c.notice), "ore wasn't installed by the browser.");
        EXPECT_FALSE(refused.shown("mods-installed-notice"));
        // Read again at once, not at the next minute's look at the folder.
        EXPECT_FALSE(refused.shown("mods-installed-ore")) << "the installed items are read again";
    }
}

// The installed section's rows of mods from Modrinth show their project's
// icon: the window asks Modrinth once for the addresses it lacks, caches the
// pictures and reads the rows again; a project without an icon keeps its
// initial.
TEST_F(GlassModsPage, InstalledModrinthModsShowTheirProjectsIcon) {
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/projects",
                   support::Reply{.body = R"([{"id": "AANobbMI", "icon_url": "https://cdn.modrinth.com/data/AANobbMI/icon.png"},
                                              {"id": "gvQqBUqZ", "icon_url": null}])"});
    modrinth.route("GET", "/cdn/data/AANobbMI/icon.png", support::Reply{.body = support::png_bytes(64, 64)});
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}, {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}});
    fs::create_directories(home / "game");
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "modrinth", "project": "AANobbMI", "slug": "sodium", "title": "Sodium", "kind": "mod",
         "version": "v1", "number": "0.6", "file": "torvane-mods/sodium.tvmod", "checksum": "00", "page": ""},
        {"source": "modrinth", "project": "gvQqBUqZ", "slug": "lithium", "title": "lithium", "kind": "mod",
         "version": "v2", "number": "0.3", "file": "torvane-mods/lithium.tvmod", "checksum": "00", "page": ""}]})";
    const auto facts = window("resize 1280 760; wait-for mods-installed; reveal mods-installed; "
                              "wait-for mods-installed-AANobbMI-title Sodium; reveal mods-installed-AANobbMI; "
                              "wait-for mods-installed-AANobbMI-badge-picture; grab " + shot("installed-icons-dark-glass"),
                              {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
    EXPECT_TRUE(facts.shown("mods-installed-AANobbMI-badge-picture"));
    EXPECT_FALSE(facts.shown("mods-installed-AANobbMI-badge-initial"));
    EXPECT_FALSE(facts.shown("mods-installed-gvQqBUqZ-badge-picture"));
    EXPECT_EQ(facts.text("mods-installed-gvQqBUqZ-badge-initial"), "L");
    // The icons are asked for once; the update check of the installed mods
    // asks for the projects too, then for each one by itself.
    const auto checked = std::min<std::size_t>(1, modrinth.count("/v2/project/AANobbMI"));
    EXPECT_EQ(modrinth.count("/v2/projects") - checked, 1u);

    look("light");
    window("resize 1280 760; wait-for mods-installed; reveal mods-installed; "
           "wait-for mods-installed-AANobbMI-title Sodium; reveal mods-installed-AANobbMI; "
           "wait-for mods-installed-AANobbMI-badge-picture; grab " + shot("installed-icons-light-glass"),
           {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
}

// A Modrinth resource pack with a solid red icon: the badges of its row
// (40 px) and of the pane (64 px, corner radius 12) show the picture inside
// their rounded corners, so a badge's corner pixel is the pane's, not red.
TEST_F(GlassModsPage, TheBadgesPictureIsClippedToItsRoundedTile) {
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/search",
                   support::Reply{.body = R"({"hits": [{"project_id": "glow", "slug": "glow", "title": "Glow",
                       "description": "A soft glow.", "author": "Ann", "downloads": 1200, "project_type": "resourcepack",
                       "icon_url": "https://cdn.modrinth.com/data/glow/icon.png", "categories": [], "versions": ["26.3"]}],
                       "offset": 0, "limit": 20, "total_hits": 1})"});
    modrinth.route("GET", "/cdn/data/glow/icon.png",
                   support::Reply{.body = support::png_bytes(64, 64, [](std::uint32_t, std::uint32_t) { return 0xFF0000FFu; })});
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}, {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}});
    const struct {
        const char* appearance;
        const char* backend;
    } runs[] = {{"dark", ""}, {"light", ""}, {"dark", "software"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.appearance) + " " + run.backend);
        look(run.appearance);
        std::map<std::string, std::string> env{{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
                                               {"TORVANE_LAUNCHER_PAGE", "resourcepacks"}};
        if (*run.backend) env["QT_QUICK_BACKEND"] = run.backend;
        const auto facts = window("resize 1280 900; wait-for mods-detail-title Glow; wait-for mods-detail-icon-picture; "
                                  "wait-for mods-badge-glow-picture; hover mods-search; wait 200; grab " +
                                      shot(fmt::format("badge-corners-{}-glass{}", run.appearance, *run.backend ? "-software" : "")),
                                  env);
        const auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(grab);
        const auto colour = window_test::colour_in(*grab);
        for (const auto* id : {"mods-detail-icon", "mods-badge-glow"}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(facts.element(id));
            const double x = facts.number(id, "x"), y = facts.number(id, "y"), side = facts.number(id, "width");
            const auto middle = colour(x + side / 2, y + side / 2);
            EXPECT_GT(middle[0], 200);
            EXPECT_LT(middle[1], 60) << "the picture is drawn";
            for (const auto& [cx, cy] : {std::pair{x + 1, y + 1}, std::pair{x + side - 2, y + 1}, std::pair{x + 1, y + side - 2},
                                         std::pair{x + side - 2, y + side - 2}}) {
                const auto corner = colour(cx, cy);
                EXPECT_LT(corner[0] - corner[1], 40) << "red at the corner " << cx << "," << cy;
            }
        }
    }
}

// Enter searches the box's text afresh: the old rows go at once and the list
// says it is searching until the answer comes (held 5 s here), in both looks.
TEST_F(GlassModsPage, EnterEmptiesTheListUntilItsSearchAnswers) {
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/search", [](const support::LoggedRequest& request) {
        if (request.query.find("query=zz") != std::string::npos)
            return support::Reply{.body = R"({"hits": [], "offset": 0, "limit": 20, "total_hits": 0})",
                                  .delay = std::chrono::milliseconds(5000)};
        return support::Reply{.body = R"({"hits": [{"project_id": "glow", "slug": "glow", "title": "Glow",
            "description": "A soft glow.", "author": "Ann", "downloads": 1200, "project_type": "resourcepack",
            "categories": [], "versions": ["26.3"]}], "offset": 0, "limit": 20, "total_hits": 1})"};
    });
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}});
    const struct {
        const char* settings;
        const char* row;
        const char* message;
        const char* shot;
    } looks[] = {{R"({"appearance": "dark"})", "mods-row-glow", "mods-message", "searching-dark-glass"},
                 {R"({"appearance": "light"})", "mods-row-glow", "mods-message", "searching-light-glass"},
                 {R"({"appearance": "dark", "theme": "nord"})", "mods-result-glow", "mods-empty", "searching-nord-dark"},
                 {R"({"appearance": "light", "theme": "nord"})", "mods-result-glow", "mods-empty", "searching-nord-light"}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.settings);
        std::ofstream(home / "launcher" / "settings.json") << l.settings;
        const auto facts = window(fmt::format("resize 1280 760; wait-for {}; click mods-search; type zz; key Return; "
                                              "wait 1000; grab {}", l.row, shot(l.shot)),
                                  {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}, {"TORVANE_LAUNCHER_PAGE", "resourcepacks"}});
        EXPECT_FALSE(facts.shown(l.row)) << "the old rows stay while the search runs";
        EXPECT_EQ(facts.text(l.message), "Searching…");
    }
}

// The project named at start opens its page once its row arrives, asking
// Modrinth for the project's details and its versions once each: the 72 px
// badge shows the project's picture, the Gallery tab fetches its pictures as
// it opens, at 960 px for the picture and its thumbnails alike, and the round
// chevron arrows, thumbnails and counter stand under the picture. A picture
// that cannot be fetched leaves its card empty. Every look.
TEST_F(GlassModsPage, TheProjectPageShowsItsBadgeAndGalleryAtOnce) {
    support::FakeHttp modrinth;
    const std::string cdn = "https://cdn.modrinth.com/data/glow/";
    modrinth.route("GET", "/v2/search",
                   support::Reply{.body = fmt::format(R"({{"hits": [{{"project_id": "glow", "slug": "glow", "title": "Glow",
                       "description": "A soft glow.", "author": "Ann", "downloads": 1200, "project_type": "resourcepack",
                       "icon_url": "{}icon.png", "categories": [], "versions": ["26.3"]}}],
                       "offset": 0, "limit": 20, "total_hits": 1}})", cdn)});
    std::string gallery;
    for (int i = 0; i < 3; ++i)
        gallery += fmt::format(R"({}{{"url": "{}shot{}.png", "featured": {}, "title": "Shot {}", "ordering": {}}})",
                               i ? "," : "", cdn, i, i == 0 ? "true" : "false", i, i);
    modrinth.route("GET", "/v2/project/glow",
                   support::Reply{.body = fmt::format(R"({{"id": "glow", "slug": "glow", "title": "Glow", "project_type":
                       "resourcepack", "icon_url": "{}icon.png", "body": "Bright.", "gallery": [{}], "categories": [],
                       "updated": "2026-11-02T10:00:00Z", "followers": 4}})", cdn, gallery)});
    modrinth.route("GET", "/v2/project/glow/members", support::Reply{.body = "[]"});
    modrinth.route("GET", "/v2/project/glow/version", support::Reply{.body = "[]"});
    // The second picture is gone from its host.
    for (const char* file : {"icon.png", "shot0.png", "shot2.png"})
        modrinth.route("GET", std::string("/cdn/data/glow/") + file, support::Reply{.body = support::png_bytes(96, 54)});
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}, {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}});
    const std::map<std::string, std::string> env{{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
                                                 {"TORVANE_LAUNCHER_PAGE", "resourcepacks"},
                                                 {"TORVANE_LAUNCHER_PROJECT", "glow"}};
    const struct {
        const char* settings;
        const char* name;
    } looks[] = {{R"({"appearance": "dark"})", "dark-glass"},
                 {R"({"appearance": "light"})", "light-glass"},
                 {R"({"appearance": "dark", "theme": "nord"})", "nord-dark"},
                 {R"({"appearance": "light", "theme": "nord"})", "nord-light"}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        std::ofstream(home / "launcher" / "settings.json") << l.settings;
        modrinth.clear_log();
        const auto facts = window("resize 1280 900; wait-for mods-project-title Glow; wait-for mods-project-badge-picture; "
                                  "click mods-tab-Gallery; wait-for mods-shot-picture; wait-for mods-shot-2-picture; "
                                  "reveal mods-shot-next; click mods-shot-next; wait-for mods-shot-counter 2 / 3; wait 500; grab " +
                                      shot(std::string("project-gallery-") + l.name),
                                  env);
        EXPECT_EQ(modrinth.count("/v2/project/glow"), 1u) << "the details of the project the page was opened with";
        EXPECT_EQ(modrinth.count("/v2/project/glow/version"), 1u);
        EXPECT_EQ(facts.number("mods-project-badge", "width"), 72);
        // The kit's badge: the picture fills the inside of its 2 px edge.
        EXPECT_EQ(facts.number("mods-project-badge-picture", "width"), 68);
        EXPECT_FALSE(facts.shown("mods-project-badge-initial")) << "the picture stands in for the initial";
        EXPECT_FALSE(facts.shown("mods-shot-picture")) << "the picture that could not be fetched";
        EXPECT_FALSE(facts.shown("mods-shot-error")) << facts.text("mods-shot-error");
        EXPECT_TRUE(facts.shown("mods-shot-0-picture"));
        EXPECT_FALSE(facts.shown("mods-shot-1-picture"));
        EXPECT_EQ(facts.text("mods-shot-counter"), "2 / 3");
        EXPECT_GE(facts.number("mods-shot-back", "y"), facts.number("mods-shot", "y") + facts.number("mods-shot", "height"))
            << "the arrows stand under the picture";
        EXPECT_LT(facts.number("mods-shot-back", "x"), facts.number("mods-shot-0", "x"));
        EXPECT_LT(facts.number("mods-shot-2", "x"), facts.number("mods-shot-next", "x"));
        // Round 32 px buttons with a 16 px chevron, turned round on the way back.
        const auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(grab);
        for (const auto& [arrow, points_right] : {std::pair{"mods-shot-back", false}, std::pair{"mods-shot-next", true}}) {
            SCOPED_TRACE(arrow);
            EXPECT_EQ(facts.number(arrow, "width"), 32);
            EXPECT_EQ(facts.number(arrow, "height"), 32);
            const std::string icon = std::string(arrow) + "-icon";
            ASSERT_TRUE(facts.element(icon));
            EXPECT_EQ(facts.number(icon, "width"), 16);
            EXPECT_EQ(facts.number(icon, "height"), 16);
            // The chevron's point is its ink on its middle row, off the button's fill.
            const double x = facts.number(icon, "x"), y = facts.number(icon, "y") + 8;
            const auto fill = window_test::colour_at(*grab, facts.number(arrow, "x") + 16, facts.number(arrow, "y") + 3);
            double ink = 0, sum = 0;
            for (double dx = 0; dx < 16; ++dx) {
                const auto c = window_test::colour_at(*grab, x + dx, y);
                if (std::abs(c[0] - fill[0]) + std::abs(c[1] - fill[1]) + std::abs(c[2] - fill[2]) < 90) continue;
                ++ink;
                sum += dx;
            }
            ASSERT_GT(ink, 0);
            if (points_right) EXPECT_GT(sum / ink, 8);
            else EXPECT_LT(sum / ink, 8);
        }
    }
    // One picture a picture and size (beside its validators): the icon at 128 px, the gallery's at 960.
    std::vector<std::string> cached;
    for (const auto& entry : fs::directory_iterator(home / "launcher" / "mod-browser" / "images"))
        if (entry.path().extension() == ".png") cached.push_back(entry.path().filename().string());
    std::ranges::sort(cached);
    std::vector<std::string> wanted;
    for (const auto& [file, size] : {std::pair{"icon.png", 128}, {"shot0.png", 960}, {"shot2.png", 960}})
        wanted.push_back(fmt::format("{}-{}.png", platform::digest::hex_of(platform::digest::Algorithm::sha1, cdn + file), size));
    std::ranges::sort(wanted);
    EXPECT_EQ(cached, wanted);
}

// The project page's header and tabs are the kit's in every look: the badge
// of a project without a picture is the kit's initial badge, square with the
// initial in Bricolage Grotesque 700 at 30 px; the title is in the "title"
// type style, the author line in "ui", the stats in "caption"; the tabs are
// the glass look's navigation pills, the current one on ink at 12 %, or the
// flat look's tab buttons with their labels in Bricolage Grotesque, each a
// Tab stop, and a click on one shows its tab.
TEST_F(GlassModsPage, TheProjectPagesHeaderAndTabsAreTheKits) {
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/search",
                   support::Reply{.body = R"({"hits": [{"project_id": "glow", "slug": "glow", "title": "glow",
                       "description": "A soft glow.", "author": "Ann", "downloads": 1200, "project_type": "resourcepack",
                       "categories": [], "versions": ["26.3"]}], "offset": 0, "limit": 20, "total_hits": 1})"});
    modrinth.route("GET", "/v2/project/glow",
                   support::Reply{.body = R"({"id": "glow", "slug": "glow", "title": "glow", "project_type": "resourcepack",
                       "body": "Bright.", "gallery": [], "categories": [], "updated": "2026-11-02T10:00:00Z"})"});
    modrinth.route("GET", "/v2/project/glow/members", support::Reply{.body = "[]"});
    modrinth.route("GET", "/v2/project/glow/version", support::Reply{.body = "[]"});
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}});
    const std::map<std::string, std::string> env{{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
                                                 {"TORVANE_LAUNCHER_PAGE", "resourcepacks"},
                                                 {"TORVANE_LAUNCHER_PROJECT", "glow"}};
    const struct {
        shared_enums::Appearance appearance;
        const char* theme;
        const char* name;
    } looks[] = {{shared_enums::Appearance::Dark, "", "dark-glass"},
                 {shared_enums::Appearance::Light, "", "light-glass"},
                 {shared_enums::Appearance::Dark, "nord", "nord-dark"},
                 {shared_enums::Appearance::Light, "nord", "nord-light"}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        const bool glass = *l.theme == '\0';
        const bool dark = l.appearance == shared_enums::Appearance::Dark;
        std::ofstream(home / "launcher" / "settings.json")
            << fmt::format(R"({{"appearance": "{}"{}}})", dark ? "dark" : "light", glass ? "" : R"(, "theme": "nord")");
        const auto facts = window("resize 1280 900; wait-for mods-project-title glow; wait-for mods-project-body; "
                                  "click mods-tab-Versions; wait 300; grab " + shot(std::string("project-header-") + l.name),
                                  env);
        settings::Settings chosen;
        chosen.appearance = l.appearance;
        if (!glass) chosen.theme = l.theme;
        const auto palette = appearance::compute_palette(
            chosen, dark ? appearance::WindowAppearance::Dark : appearance::WindowAppearance::Light, std::nullopt);

        EXPECT_EQ(facts.number("mods-project-badge", "width"), 72);
        EXPECT_TRUE(facts.colour_near("mods-project-badge", "fill", palette.hover));
        EXPECT_TRUE(facts.colour_near("mods-project-badge", "borderColour", palette.border));
        EXPECT_EQ(facts.text("mods-project-badge-initial"), "G");
        EXPECT_EQ(facts.number("mods-project-badge-initial", "fontSize"), 30);
        EXPECT_EQ(facts.number("mods-project-badge-initial", "fontWeight"), 700);
        EXPECT_TRUE(facts.colour_near("mods-project-badge-initial", "textColour", palette.text_muted));

        const auto family = [&](std::string_view id) {
            const auto* e = facts.element(id);
            return e ? std::string(e->find("fontFamily")->as_string()->view()) : std::string();
        };
        EXPECT_EQ(facts.number("mods-project-title", "fontSize"), 28);
        EXPECT_EQ(facts.number("mods-project-title", "fontWeight"), 500);
        EXPECT_EQ(family("mods-project-title"), "Bricolage Grotesque");
        EXPECT_EQ(facts.number("mods-project-author", "fontSize"), 14);
        EXPECT_EQ(facts.number("mods-project-author", "fontWeight"), 400);
        EXPECT_EQ(facts.number("mods-project-stats", "fontSize"), 12);
        EXPECT_EQ(facts.text("mods-project-author"), "by Ann \u00B7 A soft glow.");

        // The Versions tab is shown, Description and Gallery ("Gallery" left out: no pictures) not.
        EXPECT_FALSE(facts.element("mods-tab-Gallery"));
        EXPECT_FALSE(facts.shown("mods-project-body"));
        for (const char* tab : {"mods-tab-Description", "mods-tab-Versions"}) {
            SCOPED_TRACE(tab);
            const auto* e = facts.element(tab);
            ASSERT_TRUE(e);
            const auto* stop = e->find("tabStop");
            EXPECT_TRUE(stop && stop->as_bool() && *stop->as_bool());
            EXPECT_EQ(facts.number(tab, "height"), glass ? 36 : 32);
        }
        if (glass) {
            EXPECT_NEAR(facts.number("mods-tab-Versions", "fillAlpha"), 0.12, 0.01) << "the current tab";
            EXPECT_EQ(facts.number("mods-tab-Description", "fillAlpha"), 0);
        } else {
            EXPECT_EQ(family("mods-tab-Versions-label"), "Bricolage Grotesque");
            EXPECT_EQ(facts.number("mods-tab-Versions-label", "fontSize"), 14);
            const auto ink = [&](std::string_view id) { return std::string(facts.element(id)->find("textColour")->as_string()->view()); };
            ASSERT_TRUE(facts.element("mods-tab-Description-label"));
            EXPECT_NE(ink("mods-tab-Versions-label"), ink("mods-tab-Description-label")) << "the current tab's stronger label";
        }
    }
}

// A mod's versions, forty of them: the rows near the view are setting rows
// (the glass look's own in the glass look) and the others empty spacers of
// their height; a stored "Doesn't run" check reads in the muted colour.
TEST_F(GlassModsPage, TheVersionRowsAreCulledSettingRowsWithAMutedVerdict) {
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/search",
                   support::Reply{.body = R"({"hits": [{"project_id": "glow", "slug": "glow", "title": "Glow",
                       "description": "A soft glow.", "author": "Ann", "downloads": 1200, "project_type": "mod",
                       "categories": [], "versions": ["1.21"]}], "offset": 0, "limit": 20, "total_hits": 1})"});
    modrinth.route("GET", "/v2/project/glow",
                   support::Reply{.body = R"({"id": "glow", "slug": "glow", "title": "Glow", "project_type": "mod",
                       "body": "Bright.", "gallery": [], "categories": [], "updated": "2026-11-02T10:00:00Z"})"});
    modrinth.route("GET", "/v2/project/glow/members", support::Reply{.body = "[]"});
    const std::string judged(40, 'a');
    std::string versions;
    for (int i = 0; i < 40; ++i)
        versions += fmt::format(R"({}{{"id": "v{}", "version_number": "1.{}", "date_published": "2026-{:02}-{:02}T10:00:00Z",
            "loaders": ["fabric"], "game_versions": ["1.21"], "files": [{{"url": "https://cdn.modrinth.com/g{}.jar",
            "filename": "glow-1.{}.jar", "size": 2300000, "primary": true, "hashes": {{"sha1": "{}"}}}}]}})",
                                i ? "," : "", i, 40 - i, 9 - i / 28, 28 - i % 28, i, 40 - i, i == 0 ? judged : std::string(40, 'b'));
    modrinth.route("GET", "/v2/project/glow/version", support::Reply{.body = "[" + versions + "]"});
    const auto check = home / "launcher" / "mod-browser" / "checks-1" / judged;
    fs::create_directories(check);
    std::ofstream(check / "check.json")
        << R"({"mod_id": "glow", "name": "Glow", "version": "1.40", "loader": "fabric", "license": "MIT", "verdict": "no",
              "summary": "", "ports": [], "skipped": [], "depends": [], "namespaces": [],
              "code": {"classes": 0, "features": {}, "events": [], "examples": {}}})";
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}});
    const std::map<std::string, std::string> env{{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
                                                 {"TORVANE_LAUNCHER_PROJECT", "glow"}};
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "glass");
        std::ofstream(home / "launcher" / "settings.json")
            << (flat ? R"({"appearance": "dark", "theme": "nord"})" : R"({"appearance": "dark"})");
        const auto facts = window("resize 1280 900; wait-for mods-source-Modrinth; click mods-source-Modrinth; "
                                  "wait-for mods-project-title Glow; reveal mods-tab-Versions; click mods-tab-Versions; "
                                  "wait-for mods-version-row-0-verdict; grab " +
                                      shot(std::string("project-versions-") + (flat ? "nord-dark" : "dark-glass")),
                                  env);
        EXPECT_EQ(facts.text("mods-version-row-0-verdict"), "Doesn't run");
        settings::Settings chosen;
        chosen.appearance = shared_enums::Appearance::Dark;
        if (flat) chosen.theme = "nord";
        const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
        EXPECT_TRUE(facts.colour_near("mods-version-row-0-verdict", "textColour", palette.text_muted));
        EXPECT_FALSE(facts.shown("mods-version-row-1-verdict")) << "no check, no control";
        EXPECT_TRUE(facts.shown("mods-version-0-setting-title"));
        EXPECT_EQ(facts.shown("mods-version-0-setting-labels"), !flat) << "the glass look's setting row";
        EXPECT_FALSE(facts.element("mods-version-39-setting-title")) << "a row far below the view is not built";
        const auto* spacer = [&]() -> const json::Value* {
            for (const auto& e : *facts.grab.find("elements")->as_array())
                if (e.find("id")->as_string()->view().starts_with("mods-version-gap-")) return &e;
            return nullptr;
        }();
        ASSERT_TRUE(spacer) << "it stands in a spacer";
        EXPECT_GT(facts.number(spacer->find("id")->as_string()->view(), "height"), 8);
    }
}

// A resource pack the instance already holds from Modrinth is listed as
// installed, in both looks, where the others still offer their install.
TEST_F(GlassModsPage, AModrinthProjectTheInstanceHoldsShowsInstalled) {
    LocalModrinth modrinth(home, R"({"hits": [
        {"project_id": "glow", "slug": "glow", "title": "Glow", "description": "A soft glow.", "author": "Ann",
         "downloads": 1200, "project_type": "resourcepack", "categories": [], "versions": ["26.3"]},
        {"project_id": "dusk", "slug": "dusk", "title": "Dusk", "description": "Dim.", "author": "Bo",
         "downloads": 900, "project_type": "resourcepack", "categories": [], "versions": ["26.3"]}],
        "offset": 0, "limit": 20, "total_hits": 2})");
    fs::create_directories(home / "game");
    // The registry holding a project of the same id does not count.
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "modrinth", "project": "glow", "slug": "glow", "title": "Glow", "kind": "resource-pack",
         "version": "v1", "number": "1.0", "file": "resourcepacks/glow.zip", "checksum": "00", "page": ""},
        {"source": "torvane", "project": "dusk", "slug": "dusk", "title": "Dusk", "kind": "resource-pack",
         "version": "v1", "number": "1.0", "file": "resourcepacks/dusk.zip", "checksum": "00", "page": ""}]})";
    const std::map<std::string, std::string> extra = {{"TORVANE_ENDPOINT_OVERRIDES", modrinth.overrides.string()},
                                                      {"TORVANE_LAUNCHER_PAGE", "resourcepacks"}};
    const auto glass = window("resize 1280 760; wait-for mods-row-glow; wait-for mods-row-install-glow-label Installed; grab " +
                                  shot("modrinth-installed-dark-glass"),
                              extra);
    EXPECT_EQ(glass.text("mods-row-install-glow-label"), "Installed");
    EXPECT_NE(glass.text("mods-row-install-dusk-label"), "Installed");

    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto flat = window("resize 1280 760; wait-for mods-result-glow; wait-for mods-state-glow Installed; grab " +
                                 shot("modrinth-installed-nord-dark"),
                             extra);
    EXPECT_EQ(flat.text("mods-state-glow"), "Installed");
    EXPECT_FALSE(flat.shown("mods-state-dusk"));

}

// Where a project comes from is named only when that is known: the game
// project's own "tools" reads "from Torvane" on its result row, its project
// page and its installed row, Ann's "ore" names no source on its row or its
// installed row; in the flat look and, for the installed rows and the page,
// the glass one.
TEST_F(GlassModsPage, OnlyTheGamesOwnProjectsReadFromTorvane) {
    auto own = rf::project("tools", "mod");
    own.authors = {"Torvane"};
    own.source = "https://github.com/torvane/tools";
    own.downloads = 1234567;
    registry_index.projects.push_back(own);
    rf::write_file(home / "index.json", rf::index_text(registry_index));
    fs::create_directories(home / "game" / "torvane-mods");
    for (const char* id : {"tools", "ore"}) std::ofstream(home / "game" / "torvane-mods" / fmt::format("{}.tvmod", id)) << "mod";
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "tools", "slug": "tools", "title": "Tools", "kind": "mod", "version": "1.0",
         "number": "1.0", "file": "torvane-mods/tools.tvmod", "checksum": "00", "page": ""},
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "1.0",
         "number": "1.0", "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""}]})";
    const std::string installed = "reveal mods-installed-tools; wait-for mods-installed-tools-detail from Torvane; ";

    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto rows = window("resize 1280 900; wait-for mods-result-tools; wait-for mods-result-ore; " + installed +
                             "grab " + shot("sources-nord-dark"));
    EXPECT_EQ(rows.text("mods-detail-tools"), "by Torvane \u00B7 1.2M downloads \u00B7 from Torvane \u00B7 MIT");
    EXPECT_EQ(rows.text("mods-detail-ore"), "by Ann \u00B7 1.5k downloads \u00B7 MIT");
    look("dark");
    const auto glass = window("resize 1280 900; wait-for mods-row-tools; " + installed + "grab " +
                              shot("sources-installed-dark-glass"));
    for (const auto* listed : {&rows, &glass}) {
        SCOPED_TRACE(listed == &rows ? "flat" : "glass");
        EXPECT_EQ(listed->text("mods-installed-tools-detail"), "1.0 \u00B7 from Torvane \u00B7 torvane-mods/tools.tvmod");
        EXPECT_EQ(listed->text("mods-installed-ore-detail"), "1.0 \u00B7 torvane-mods/ore.tvmod");
    }
    // The own project's page, flat and glass (Ann's page names no source either).
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto own_page = window("resize 1280 900; wait-for mods-result-tools; reveal mods-open-tools; click mods-open-tools; "
                                 "wait-for mods-project-stats MIT; "
                                 "grab " + shot("sources-page-nord-dark"));
    EXPECT_TRUE(own_page.text("mods-project-stats").ends_with(" \u00B7 MIT \u00B7 from Torvane")) << own_page.text("mods-project-stats");
    look("dark");
    const auto glass_page = window("resize 1280 900; wait-for mods-row-tools; reveal mods-row-tools; click mods-row-tools; "
                                   "wait-for mods-detail-page-tools; reveal mods-detail-page-tools; click mods-detail-page-tools; "
                                   "wait-for mods-project-stats MIT; "
                                   "grab " + shot("sources-page-dark-glass"));
    EXPECT_TRUE(glass_page.text("mods-project-stats").ends_with(" \u00B7 MIT \u00B7 from Torvane"))
        << glass_page.text("mods-project-stats");
}

// The installed section is headed "Installed". While updates wait, the glass
// header carries "Update all ({count})" at its right end; a flat theme's page
// puts it under the GitHub card and the sort row, just above the results. A
// press updates what waits.
TEST_F(GlassModsPage, TheInstalledHeaderOffersUpdateAll) {
    fs::create_directories(home / "game" / "torvane-mods");
    std::ofstream(home / "game" / "torvane-mods" / "ore.tvmod") << "mod";
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "0.9",
         "number": "0.9", "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""}]})";
    const std::string steps = "resize 1280 900; wait-for mods-update-all-label Update all (1); reveal mods-update-all; ";
    for (const auto* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher" / "settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        const auto facts = window(steps + "wait-for mods-result-ore; grab " +
                                  shot(fmt::format("installed-update-all-nord-{}", appearance)));
        EXPECT_EQ(facts.text("mods-installed-title"), "Installed");
        const auto bottom = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height"); };
        const double update_all = facts.number("mods-update-all", "y");
        EXPECT_GE(update_all, bottom("mods-installed"));
        EXPECT_GE(update_all, bottom("github-card"));
        EXPECT_GE(update_all, bottom("mods-sort")) << "under the sort row";
        EXPECT_GE(facts.number("mods-result-ore", "y"), bottom("mods-update-all")) << "above the results";
    }
    {
        look("dark");
        const auto facts = window(steps + "grab " + shot("installed-update-all-glass-dark"));
        EXPECT_EQ(facts.text("mods-installed-title"), "Installed");
        EXPECT_NEAR(facts.number("mods-update-all", "x") + facts.number("mods-update-all", "width"),
                    facts.number("mods-installed", "x") + facts.number("mods-installed", "width") - 20, 0.5)
            << "at the header's right end";
        EXPECT_NEAR(facts.number("mods-update-all", "y"), facts.number("mods-installed", "y") + 20, 0.5) << "in the header";
    }
    const auto updated = window(steps + "click mods-update-all; wait-for mods-installed-ore-detail 1.0; wait-gone mods-update-all");
    EXPECT_NE(updated.text("mods-installed-ore-detail").find("1.0"), std::string::npos);
    // The flat page's own button updates alike.
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "0.9",
         "number": "0.9", "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""}]})";
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "light", "theme": "nord"})";
    const auto flat = window(steps + "click mods-update-all; wait-for mods-installed-ore-detail 1.0; wait-gone mods-update-all");
    EXPECT_NE(flat.text("mods-installed-ore-detail").find("1.0"), std::string::npos);
    // A row's own Update installs its project again, as its first install did.
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "0.9",
         "number": "0.9", "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""}]})";
    look("dark");
    const auto one = window(steps + "reveal mods-update-ore; click mods-update-ore; wait-for mods-notice-text Installed; "
                            "wait-for mods-installed-ore-detail 1.0");
    EXPECT_EQ(one.text("mods-notice-text"),
              "Installed Name ore 1.0 into torvane-mods and turned it on, checksum checked (Options > Mods in the game).");
    EXPECT_FALSE(one.shown("mods-update-all"));
}

// An installed row's Update is the kit's secondary button and its Remove the
// text-only one, which armed turns secondary with its label in the danger
// colour; in the glass look and a flat theme's.
TEST_F(GlassModsPage, TheInstalledRowsButtonsAreTheKitsOfTheirKinds) {
    fs::create_directories(home / "game" / "torvane-mods");
    std::ofstream(home / "game" / "torvane-mods" / "ore.tvmod") << "mod";
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "0.9",
         "number": "0.9", "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""}]})";
    const std::string open = "resize 1280 900; wait-for mods-installed; reveal mods-installed; "
                             "wait-for mods-update-ore-label Update to 1.0; reveal mods-remove-ore; ";
    const auto colour = [](const window_test::GrabFacts& facts, const std::string& id) {
        const auto* element = facts.element(id);
        return element && element->find("textColour") ? std::string(element->find("textColour")->as_string()->view()) : "";
    };
    for (const auto& [settings, name] : {std::pair{R"({"appearance": "dark"})", "dark-glass"},
                                         std::pair{R"({"appearance": "light", "theme": "nord"})", "nord-light"}}) {
        SCOPED_TRACE(name);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const auto rest = window(open + "hover mods-search; wait 200; grab " + shot(std::string("installed-buttons-") + name));
        EXPECT_EQ(rest.text("mods-update-ore-label"), "Update to 1.0");
        EXPECT_GT(rest.number("mods-update-ore-face", "fillAlpha"), 0) << "secondary";
        EXPECT_EQ(rest.text("mods-remove-ore-label"), "Remove");
        EXPECT_EQ(rest.number("mods-remove-ore-face", "fillAlpha"), 0) << "text-only: no fill";
        EXPECT_EQ(rest.number("mods-remove-ore-face", "borderAlpha"), 0) << "text-only: no border";
        EXPECT_TRUE(rest.element("mods-remove-ore")->find("tabStop"));

        const auto armed = window(open + "click mods-remove-ore; wait-for mods-remove-ore-label Remove for good; "
                                         "hover mods-search; wait 200; grab " + shot(std::string("installed-armed-") + name));
        EXPECT_GT(armed.number("mods-remove-ore-face", "fillAlpha"), 0) << "armed: secondary";
        EXPECT_NE(colour(armed, "mods-remove-ore-label"), colour(armed, "mods-update-ore-label")) << "the danger colour";
        EXPECT_NE(colour(armed, "mods-remove-ore-label"), colour(rest, "mods-remove-ore-label"));
    }
}

// A selected instance that is gone leaves the page on the first one, its
// installed section too: what the game's own folder holds is listed.
TEST_F(GlassModsPage, AGoneSelectionListsTheFirstInstancesContent) {
    fs::create_directories(home / "game" / "torvane-mods");
    std::ofstream(home / "game" / "torvane-mods" / "ore.tvmod") << "mod";
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "1.0",
         "number": "1.0", "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""}]})";
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "instance": "gone"})";
    const auto facts = window("resize 1280 900; wait-for mods-target Installs into Torvane; wait-for mods-installed-ore; grab " +
                              shot("gone-selection-dark-glass"));
    EXPECT_EQ(facts.text("mods-installed-ore-detail"), "1.0 \u00B7 torvane-mods/ore.tvmod");
}

// A Remove armed in one instance stays there: the next instance's row of the
// same project asks its own two clicks.
TEST_F(GlassModsPage, AnArmedRemovalStaysWithItsInstance) {
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Second"}, environment()).exit_code, 0);
    const auto entry = R"({"entries": [
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "1.0",
         "number": "1.0", "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""}]})";
    for (const auto& folder : {home / "game", home / "game" / "instances" / "second"}) {
        fs::create_directories(folder / "torvane-mods");
        std::ofstream(folder / "torvane-mods" / "ore.tvmod") << "mod";
        std::ofstream(folder / "mod-browser.json") << entry;
    }
    const auto facts = window("resize 1280 900; wait-for mods-installed-ore; reveal mods-remove-ore; click mods-remove-ore; "
                              "wait-for mods-remove-ore-label Remove for good; click side-instance-second; click nav-Mods; "
                              "wait-for mods-target Installs into Second; wait-for mods-installed-ore; wait 300");
    EXPECT_EQ(facts.text("mods-remove-ore-label"), "Remove");
    EXPECT_TRUE(fs::exists(home / "game" / "instances" / "second" / "torvane-mods" / "ore.tvmod"));
}

// The installed list is read when the target changes, not again while the
// page stands (a search's answer redraws it): an entry written behind the
// window's back shows only once another instance and then this one again are
// the target. In the glass dark and the flat light look.
TEST_F(GlassModsPage, TheInstalledListIsReadOncePerTarget) {
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Second"}, environment()).exit_code, 0);
    const auto entry = [](std::string_view project) {
        return fmt::format(R"({{"source": "torvane", "project": "{0}", "slug": "{0}", "title": "{0}", "kind": "mod",
            "version": "1.0", "number": "1.0", "file": "torvane-mods/{0}.tvmod", "checksum": "00", "page": ""}})",
                           project);
    };
    fs::create_directories(home / "game" / "torvane-mods");
    for (const auto* project : {"ore", "gem"}) std::ofstream(home / "game" / "torvane-mods" / (std::string(project) + ".tvmod")) << "mod";
    struct Look {
        const char* name;
        const char* settings;
        const char* first_row;  // a result the search for "ore" drops
    };
    for (const Look& look : {Look{"glass dark", R"({"appearance": "dark"})", "mods-row-stone00"},
                             Look{"flat light", R"({"appearance": "light", "theme": "nord"})", "mods-result-stone00"}}) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [)" << entry("ore") << "]}";
        const fs::path shown = home / "shown", written = home / "written";
        fs::remove(shown);
        fs::remove(written);
        std::thread outside([&] {
            for (int i = 0; i < 3000 && !fs::exists(shown); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [)" << entry("ore") << ", " << entry("gem") << "]}";
            std::ofstream(written) << "";
        });
        const auto facts = window("resize 1280 900; wait-for mods-installed-ore; touch " + shown.string() + "; wait-file " +
                                  written.string() + "; wait 2600; click mods-search; type ore; key Return; wait-gone " +
                                  look.first_row + "; wait 1000; grab-facts " + (home / "standing").string() +
                                  "; click side-instance-second; click nav-Mods; wait-for mods-target Installs into Second; "
                                  "click side-instance-torvane; click nav-Mods; wait-for mods-target Installs into Torvane; "
                                  "wait-for mods-installed-gem");
        outside.join();
        const auto standing = json::parse(support::read_file(home / "standing" / "window.json"));
        ASSERT_TRUE(standing);
        const window_test::GrabFacts before{*standing};
        EXPECT_TRUE(before.shown("mods-installed-ore"));
        EXPECT_FALSE(before.shown("mods-installed-gem")) << "read again while the target stood";
        EXPECT_TRUE(facts.shown("mods-installed-gem")) << "read again once the target came back";
    }
}

// The status line in both looks: while an install runs, a card with
// "Installing" (the look's small label) over its step and share done in the
// mono face, 16 px in; a failure in an info box, a success in a card of 14 px
// text. The glass browser puts each in a glass panel of its own, 20 px in.
TEST_F(GlassModsPage, TheStatusLineInEachLook) {
    using namespace std::chrono_literals;
    LocalModrinth modrinth(home, R"({"hits": [
        {"project_id": "glow", "slug": "glow", "title": "Glow", "description": "A soft glow.", "author": "Ann",
         "downloads": 1200, "project_type": "resourcepack", "categories": [], "versions": ["26.3"]}],
        "offset": 0, "limit": 20, "total_hits": 1})");
    // The project's answer comes late, and is no project.
    modrinth.http.route_prefix("GET", "/v2/project/", [](const support::LoggedRequest&) {
        return support::Reply{.body = "[]", .chunk = 1, .delay = 3s};
    });
    const fs::path mid = home / "mid";
    struct Case {
        std::string settings, name, row_install;
        bool glass;
    };
    const Case cases[] = {
        {R"({"appearance": "dark"})", "dark-glass", "mods-row-install-", true},
        {R"({"appearance": "light"})", "light-glass", "mods-row-install-", true},
        {R"({"appearance": "dark", "theme": "nord"})", "nord-dark", "mods-install-", false},
        {R"({"appearance": "light", "theme": "nord"})", "nord-light", "mods-install-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(home / "launcher" / "settings.json") << c.settings;
        const auto install = c.row_install + "glow";
        const auto failed = window("resize 1280 760; wait-for " + install + "; reveal " + install + "; click " + install +
                                       "; wait-for mods-status-label Installing; reveal mods-status; grab " +
                                       shot("status-" + c.name) + "; grab-facts " + mid.string() +
                                       "; wait-for mods-problem-text; reveal mods-problem; grab " +
                                       shot("status-failed-" + c.name),
                                   {{"TORVANE_ENDPOINT_OVERRIDES", modrinth.overrides.string()},
                                    {"TORVANE_LAUNCHER_PAGE", "resourcepacks"}});
        const auto read = json::parse(support::read_file(mid / "window.json"));
        ASSERT_TRUE(read);
        const window_test::GrabFacts running{*read};
        ASSERT_TRUE(running.shown("mods-status"));
        EXPECT_EQ(running.text("mods-status-label"), "Installing");
        EXPECT_EQ(running.number("mods-status-label", "fontSize"), c.glass ? 13 : 11);
        EXPECT_EQ(running.text("mods-status-step"), "Asking Modrinth\u2026  0%");
        const auto* step = running.element("mods-status-step");
        ASSERT_TRUE(step);
        EXPECT_EQ(step->find("fontFamily")->as_string()->view(), "Geist Mono");
        EXPECT_EQ(running.number("mods-status-step", "fontSize"), 12);
        const double top = running.number("mods-status", "y"), left = running.number("mods-status", "x");
        EXPECT_EQ(running.number("mods-status-label", "y") - top, 16);
        EXPECT_EQ(running.number("mods-status-label", "x") - left, 16);
        const double step_end = running.number("mods-status-step", "y") + running.number("mods-status-step", "height");
        EXPECT_EQ(top + running.number("mods-status", "height") - step_end, 16);
        EXPECT_EQ(running.shown("mods-status-panel"), c.glass);
        if (c.glass) {
            EXPECT_EQ(top - running.number("mods-status-panel", "y"), 20);
            EXPECT_EQ(left - running.number("mods-status-panel", "x"), 20);
        }

        EXPECT_FALSE(failed.shown("mods-status"));
        EXPECT_FALSE(failed.shown("mods-notice"));
        ASSERT_TRUE(failed.shown("mods-problem"));
        EXPECT_TRUE(failed.shown("mods-problem-strip")) << "the info box's danger strip";
        EXPECT_FALSE(failed.text("mods-problem-text").empty());
        EXPECT_EQ(failed.shown("mods-notice-panel"), c.glass);

        // Each run installs anew into a fresh game folder.
        fs::remove_all(home / "game");
        const auto done = window("resize 1280 760; wait-for " + c.row_install + "ore; reveal " + c.row_install + "ore; click " +
                                 c.row_install + "ore; wait-for mods-notice-text Installed; reveal mods-notice; grab " +
                                 shot("status-done-" + c.name));
        ASSERT_TRUE(done.shown("mods-notice"));
        EXPECT_FALSE(done.shown("mods-problem"));
        EXPECT_EQ(done.number("mods-notice-text", "fontSize"), 14);
        EXPECT_EQ(done.number("mods-notice-text", "x") - done.number("mods-notice", "x"), 16);
        EXPECT_EQ(done.number("mods-notice-text", "y") - done.number("mods-notice", "y"), 16);
        if (!c.glass) {
            // The flat page: 32 px under the card, then the install line with
            // the installed section straight under it.
            EXPECT_EQ(done.number("mods-install-line", "y"),
                      done.number("mods-card", "y") + done.number("mods-card", "height") + 32);
            ASSERT_TRUE(done.shown("mods-installed"));
            EXPECT_EQ(done.number("mods-installed", "y"),
                      done.number("mods-install-line", "y") + done.number("mods-install-line", "height"));
        }
    }
}

// The flat look's search box: 320 x 40 px with its magnifier 12 px in and
// the text 10 px after it, and the same placeholder whatever it searches;
// Enter searches what was typed.
TEST_F(GlassModsPage, TheFlatSearchBox) {
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto blank = window("resize 1280 760; wait-for mods-result-stone00; grab " + shot("search-nord-dark"));
    EXPECT_EQ(blank.text("mods-search-placeholder"), "Search, then Enter");
    EXPECT_EQ(blank.number("mods-search", "width"), 320);
    EXPECT_EQ(blank.number("mods-search", "height"), 40);
    EXPECT_EQ(blank.number("mods-search-icon", "width"), 18);
    EXPECT_EQ(blank.number("mods-search-icon", "x") - blank.number("mods-search", "x"), 12);
    EXPECT_EQ(blank.number("mods-search-row", "x") - blank.number("mods-search-icon", "x"), 18 + 10);
    {
        // Square as the flat controls are: its corner pixel is the border's, as at the middle of its left side.
        const auto grabbed = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(grabbed);
        const double x = blank.number("mods-search", "x") + 0.5, y = blank.number("mods-search", "y");
        EXPECT_EQ(window_test::colour_at(*grabbed, x, y + 0.5),
                  window_test::colour_at(*grabbed, x, y + blank.number("mods-search", "height") / 2));
    }
    // Focused, its border takes the accent (the grab); Enter searches the text, dropping the other rows.
    const auto typed = window("resize 1280 760; wait-for mods-result-stone00; click mods-search; type ore; wait 300; grab " +
                              shot("search-typed-nord-dark") + "; key Return; wait-gone mods-result-stone00");
    EXPECT_FALSE(typed.shown("mods-search-placeholder"));
}

// The search box of either look is the field as a whole: a press on its
// magnifier or in the padding at either side focuses it, and the keys typed
// next reach it (the caret going to the nearer end of the text).
TEST_F(GlassModsPage, APressAnywhereOnTheSearchBoxFocusesItsField) {
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const std::string open = "resize 1280 760; wait-for mods-search-placeholder Search; ";
        const auto blank = window(open + "wait 100");
        ASSERT_TRUE(blank.element("mods-search"));
        const double middle = blank.number("mods-search", "y") + blank.number("mods-search", "height") / 2;
        const auto at = [&](double x) { return fmt::format("click-at {} {}; ", std::lround(x), std::lround(middle)); };
        // The magnifier (18 or 17 px) ends 10 px before the text; the padding before it is 12 or 14 px.
        const double text = blank.number("mods-search-row", "x");
        const double magnifier = text - 10 - 8, padding = text - 10 - 18 - 6;
        const double left = blank.number("mods-search", "x"), right = left + blank.number("mods-search", "width");
        EXPECT_GT(padding, left) << "the box is the element";
        // Tab takes the focus away before each press, so only the press gives it back.
        const auto typed = window(open + at(magnifier) + "type a; key Tab; " + at(padding) + "type b; key Tab; " +
                                  at(right - 4) + "type c; wait 100");
        EXPECT_EQ(typed.text("mods-search-before") + typed.text("mods-search-selected") + typed.text("mods-search-after"),
                  "bac");
    }
}

// The search box of either look shows the text the page searches: after
// leaving the Mods page and coming back it still holds the query its rows
// answer, not the placeholder.
TEST_F(GlassModsPage, TheSearchBoxKeepsItsQueryAcrossPages) {
    const struct {
        const char* settings;
        const char* row;
    } looks[] = {{R"({"appearance": "dark"})", "mods-row-"},
                 {R"({"appearance": "light", "theme": "nord"})", "mods-result-"},
                 {R"({"appearance": "dark", "theme": "nord"})", "mods-result-"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.settings);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        const std::string row = look.row;
        const auto facts = window("resize 1280 760; wait-for " + row + "stone00; click mods-search; type ore; key Return; " +
                                  "wait-gone " + row + "stone00; click nav-Home; wait-gone mods-search; click nav-Mods; " +
                                  "wait-for " + row + "ore; wait 200");
        EXPECT_FALSE(facts.shown("mods-search-placeholder"));
        EXPECT_EQ(facts.text("mods-search-before") + facts.text("mods-search-selected") + facts.text("mods-search-after"),
                  "ore");
        EXPECT_FALSE(facts.element(row + "stone00")) << "the rows answer the text shown";
    }
}

// The flat look's kind tabs are the kit's strip, named by the English label:
// the chosen tab 42 px high, reaching 2 px below the others' 38; a click on
// another moves the choice there and lists that kind.
TEST_F(GlassModsPage, TheFlatKindTabs) {
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto first = window("resize 1280 760; wait-for mods-result-stone00");
    const auto chosen = window("resize 1280 760; wait-for mods-result-stone00; click \"mods-kind-Shader packs\"; "
                               "wait-gone mods-result-stone00; wait 300; grab " + shot("kinds-nord-dark"));
    const auto bottom = [](const window_test::GrabFacts& g, std::string_view id) {
        return g.number(id, "y") + g.number(id, "height");
    };
    for (const auto& [g, on] : {std::pair{&first, "mods-kind-Mods"}, {&chosen, "mods-kind-Shader packs"}}) {
        SCOPED_TRACE(on);
        for (const char* id : {"mods-kind-Mods", "mods-kind-Modpacks", "mods-kind-Resource packs", "mods-kind-Shader packs",
                               "mods-kind-Data packs"}) {
            EXPECT_TRUE(g->shown(id)) << id;
            EXPECT_EQ(g->number(id, "height"), std::string_view(id) == on ? 42 : 38) << id;
            EXPECT_EQ(g->number(std::string(id) + "-icon", "width"), 18) << id;
        }
        const char* other = std::string_view(on) == "mods-kind-Mods" ? "mods-kind-Modpacks" : "mods-kind-Mods";
        EXPECT_EQ(bottom(*g, on), bottom(*g, other) + 2);
    }
}

// The flat source buttons are stops as the glass pills are: Tab goes from
// one to the next with its rings, and Space or Return picks the focused one.
TEST_F(GlassModsPage, TheFlatSourceButtonsTakeTheKeyboard) {
    // The innermost item with the focus: its scopes, listed before it, have it too.
    const auto focused = [](const window_test::GrabFacts& facts) {
        std::string id = "(none)";
        for (const auto& e : *facts.grab.find("elements")->as_array())
            if (const auto* on = e.find("activeFocus"); on && on->as_bool() && *on->as_bool())
                id = std::string(e.find("id")->as_string()->view());
        return id;
    };
    const auto ink = [](const window_test::GrabFacts& facts, std::string_view id) {
        const auto* e = facts.element(id);
        const auto* c = e ? e->find("textColour") : nullptr;
        return c && c->as_string() ? std::string(c->as_string()->view()) : std::string();
    };
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher" / "settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        const std::string open = "resize 1280 760; wait-for mods-source-Modrinth; ";
        const auto next = window(open + "focus mods-source-Torvane; key Tab; wait 100");
        for (const char* id : {"mods-source-Torvane", "mods-source-Modrinth"}) {
            ASSERT_TRUE(next.element(id)) << id;
            EXPECT_TRUE(next.element(id)->find("tabStop")) << id << ": Tab reaches it";
        }
        EXPECT_EQ(focused(next), "mods-source-Modrinth");
        EXPECT_TRUE(next.shown("mods-source-Modrinth-focus")) << "its rings show";
        const auto picked_colour = ink(next, "mods-source-Torvane-label");
        const auto plain_colour = ink(next, "mods-source-Modrinth-label");
        ASSERT_NE(picked_colour, plain_colour);
        for (const char* key : {"Space", "Return"}) {
            SCOPED_TRACE(key);
            const auto picked = window(open + fmt::format("focus mods-source-Modrinth; key {}; wait 300", key));
            EXPECT_EQ(ink(picked, "mods-source-Modrinth-label"), picked_colour) << "picked";
            EXPECT_EQ(ink(picked, "mods-source-Torvane-label"), plain_colour);
        }
    }
}

// The search line is a stop of the Tab order in both looks: Tab leaves it
// for the next stop and Shift+Tab comes back to it, where Enter searches for
// what it holds.
TEST_F(GlassModsPage, TabLeavesTheSearchLineAndShiftTabComesBack) {
    const struct {
        const char* settings;
        const char* message;
        const char* text;
    } looks[] = {{R"({"appearance": "dark"})", "mods-message", "Nothing matches \u201Cxy\u201D."},
                 {R"({"appearance": "light", "theme": "nord"})", "mods-empty", "Nothing in Torvane's registry matches yet."}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.settings);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        const auto facts = window(std::string("resize 1280 760; wait-for mods-search-placeholder Search; click mods-search; "
                                              "type x; key Tab; key Shift+Tab; type y; key Return; wait-for ") +
                                  look.message + " Nothing");
        EXPECT_TRUE(facts.element("mods-search")->find("tabStop"));
        EXPECT_EQ(facts.text(look.message), look.text);
    }
}

// The search lines of both looks and the flat look's GitHub link are the
// window's own line fields: one undo takes back the last word typed, not
// the whole text, and the cursor keys jump by word.
TEST_F(GlassModsPage, TheSearchLinesAndTheLinkUndoByWord) {
    const struct {
        const char* settings;
        const char* field;
    } cases[] = {{R"({"appearance": "dark"})", "mods-search"},
                 {R"({"appearance": "dark", "theme": "nord"})", "mods-search"},
                 {R"({"appearance": "light", "theme": "nord"})", "github-link"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + c.field);
        std::ofstream(home / "launcher" / "settings.json") << c.settings;
        const std::string open = std::string("resize 1280 760; wait-for ") + c.field + "; click " + c.field + "; ";
        // The field's row: the text before, inside and after the selection.
        const auto shown = [&](const window_test::GrabFacts& facts) {
            return facts.text(std::string(c.field) + "-before") + facts.text(std::string(c.field) + "-selected") +
                   facts.text(std::string(c.field) + "-after");
        };
        EXPECT_EQ(shown(window(open + "type ab cd; key Ctrl+Z; wait 100")), "ab ");
        EXPECT_EQ(shown(window(open + "type ab cd; key Ctrl+Left; key Ctrl+Backspace; type x; wait 100")), "xcd");
    }
}

// The flat look's sort menu: the registry's own listing offers four orders,
// a pick closes the menu and names itself on the button; Modrinth's listing
// has no sort.
TEST_F(GlassModsPage, TheFlatSortMenu) {
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto open = window("resize 1280 760; wait-for mods-sort-label Sort by: Best match; click mods-sort; "
                             "wait-for mods-sort-menu; grab " + shot("sort-nord-dark"));
    for (const char* label : {"Best match", "Downloads", "Newest", "Updated"})
        EXPECT_TRUE(open.shown(std::string("mods-sort-pick-") + label)) << label;
    EXPECT_FALSE(open.element("mods-sort-pick-Relevance"));
    EXPECT_TRUE(open.shown("mods-sort-pick-Best match-tick"));
    // Below the button, or above it where the window ends first: never over it, never past the window.
    const double menu_top = open.number("mods-sort-menu", "y"), menu_bottom = menu_top + open.number("mods-sort-menu", "height");
    EXPECT_TRUE(menu_top >= open.number("mods-sort", "y") + 40 || menu_bottom <= open.number("mods-sort", "y"));
    EXPECT_LE(menu_bottom, 760);
    EXPECT_EQ(open.number("mods-sort-menu", "width"), 220);
    // Each order in the "label" type style; the button carries the kit's card edge, 2 px over 4 px, inside its border.
    for (const char* label : {"Best match", "Downloads", "Newest", "Updated"}) {
        const std::string id = std::string("mods-sort-pick-") + label + "-label";
        EXPECT_EQ(open.number(id, "fontSize"), 13) << label;
        EXPECT_EQ(open.number(id, "fontWeight"), 400) << label;
        EXPECT_EQ(open.number(id, "height"), 20) << label;
    }
    const double border = 2;
    EXPECT_EQ(open.number("mods-sort-edge-top", "height"), 2);
    EXPECT_EQ(open.number("mods-sort-edge-top", "y"), open.number("mods-sort", "y") + border);
    EXPECT_EQ(open.number("mods-sort-edge-bottom", "height"), 4);
    EXPECT_EQ(open.number("mods-sort-edge-bottom", "y") + 4,
              open.number("mods-sort", "y") + open.number("mods-sort", "height") - border);
    EXPECT_EQ(open.number("mods-sort-edge-bottom", "width"), open.number("mods-sort", "width") - 2 * border);

    const auto picked = window("resize 1280 760; wait-for mods-sort-label Sort by: Best match; click mods-sort; "
                               "wait-for mods-sort-menu; click mods-sort-pick-Newest; wait-for mods-sort-label Sort by: Newest");
    EXPECT_FALSE(picked.shown("mods-sort-menu"));

    // From the keyboard: a Tab stop that Space opens.
    const auto keyed = window("resize 1280 760; wait-for mods-sort-label Sort by: Best match; focus mods-sort; key Space; "
                              "wait-for mods-sort-menu");
    const auto* sort = keyed.element("mods-sort");
    ASSERT_TRUE(sort);
    EXPECT_TRUE(sort->find("tabStop") && *sort->find("tabStop")->as_bool());

    // Every other listing sorts from the filters bar, before Filters and centred on its line, with all six orders:
    // Modrinth's resource packs, in the light look too.
    LocalModrinth modrinth(home);
    for (const auto& [settings, look] : {std::pair{R"({"appearance": "dark", "theme": "nord"})", "nord-dark"},
                                         std::pair{R"({"appearance": "light", "theme": "nord"})", "nord-light"}}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const auto packs = window("resize 1280 760; wait-for mods-everything; wait-for mods-sort-label Sort by: Best match; "
                                  "click mods-sort; wait-for mods-sort-menu; grab " +
                                      shot(std::string("sort-modrinth-") + look),
                                  {{"TORVANE_ENDPOINT_OVERRIDES", modrinth.overrides.string()},
                                   {"TORVANE_LAUNCHER_PAGE", "resourcepacks"}});
        for (const char* label : {"Best match", "Relevance", "Downloads", "Follows", "Newest", "Updated"})
            EXPECT_TRUE(packs.shown(std::string("mods-sort-pick-") + label)) << label;
        EXPECT_TRUE(packs.shown("mods-everything"));
        EXPECT_EQ(packs.number("mods-sort", "x") + packs.number("mods-sort", "width") + 12, packs.number("mods-filters", "x"));
        EXPECT_EQ(packs.number("mods-sort", "y") * 2 + packs.number("mods-sort", "height"),
                  packs.number("mods-filters", "y") * 2 + packs.number("mods-filters", "height"));
    }
}

// Data packs of the game's own instance go into one of its worlds: the page
// lists them as buttons in both looks, the first one chosen.
TEST_F(GlassModsPage, ADataPackOffersTheGamesWorlds) {
    for (const char* name : {"Alpha", "Beta"}) {
        fs::create_directories(home / "game" / "saves" / name);
        std::ofstream(home / "game" / "saves" / name / "level.dat") << "x";
    }
    // Data packs are searched on Modrinth: a local stand-in with none.
    LocalModrinth modrinth(home);
    const std::map<std::string, std::string> page = {{"TORVANE_LAUNCHER_PAGE", "datapacks"},
                                                     {"TORVANE_ENDPOINT_OVERRIDES", modrinth.overrides.string()}};
    const auto glass = window("resize 1280 760; wait-for mods-world-1; grab " + shot("worlds-dark-glass"), page);
    EXPECT_EQ(glass.text("mods-target"), "Installs into a world of Torvane; the game turns the pack on when the world opens.");
    EXPECT_TRUE(glass.shown("mods-world-0"));

    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto flat = window("resize 1280 760; wait-for mods-world-1; grab " + shot("worlds-nord-dark"), page);
    EXPECT_EQ(flat.text("mods-target"), "Installs into a world of Torvane; the game turns the pack on when the world opens.");
    EXPECT_TRUE(flat.shown("mods-world-0"));
}

// The flat filters panel over Modrinth's choices: the game's grass block
// stands beside "Game version", and a pick shows, once the panel is closed,
// as a chip with its close icon after the label.
TEST_F(GlassModsPage, TheFlatFiltersMarkTheGameVersionAndTheChipsClose) {
    LocalModrinth modrinth(home);
    modrinth.http.route("GET", "/v2/tag/category", support::Reply{.body = R"([{"name":"8x","project_type":"resourcepack","header":"resolutions"}])"});
    modrinth.http.route("GET", "/v2/tag/loader", support::Reply{.body = R"([{"name":"minecraft","supported_project_types":["resourcepack"]}])"});
    modrinth.http.route("GET", "/v2/tag/game_version", support::Reply{.body = R"([{"version":"1.21.4","version_type":"release"}])"});
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const std::map<std::string, std::string> extra = {{"TORVANE_ENDPOINT_OVERRIDES", modrinth.overrides.string()},
                                                      {"TORVANE_LAUNCHER_PAGE", "resourcepacks"}};
    const auto open = window("resize 1280 900; wait-for mods-filters; click mods-filters; wait-for mods-version-1.21.4; grab " +
                                 shot("filters-modrinth-nord-dark"),
                             extra);
    EXPECT_TRUE(open.shown("mods-version-mark")) << "the grass block beside Game version";
    const auto picked = window("resize 1280 900; wait-for mods-filters; click mods-filters; wait-for mods-version-1.21.4; "
                               "click mods-version-1.21.4; click mods-filters; wait-for mods-picked-version; grab " +
                                   shot("filters-chips-nord-dark"),
                               extra);
    EXPECT_EQ(picked.text("mods-picked-version-label"), "1.21.4");
    EXPECT_TRUE(picked.shown("mods-picked-version-icon"));
    EXPECT_FALSE(picked.shown("mods-picked-clear-icon")) << "Clear filters has none";

    // The glass look's panel is the same, its icons the glass ones.
    look("dark");
    const auto glass = window("resize 1280 900; wait-for mods-filters; click mods-filters; wait-for mods-version-1.21.4; "
                              "click mods-version-1.21.4; click mods-filters; wait-for mods-picked-version; grab " +
                                  shot("filters-chips-dark-glass"),
                              extra);
    EXPECT_TRUE(glass.shown("mods-picked-version-icon"));
    EXPECT_FALSE(glass.element("mods-sort-menu") && glass.shown("mods-sort-menu"));
}

// A native bundle put in by hand is listed too, as a local file: its own
// switch writes its line and says nothing when that works, and its removal,
// armed by a first click that a switch leaves armed, takes the file to the
// trash at the second click.
TEST_F(GlassModsPage, ABundlePutInByHandIsListedSwitchedAndRemoved) {
    fs::create_directories(home / "game" / "torvane-native-mods");
    rf::write_native_bundle(home / "game" / "torvane-native-mods" / "x.tvnmod", "x", std::string(40, 'a'));
    const std::string open = "resize 1280 760; wait-for mods-search-placeholder Search 12 Torvane mods; "
                             "wait-for mods-installed; reveal mods-installed; wait-for mods-installed-x-title x; "
                             "reveal native-switch-x; ";
    // The knob stands 4 px in while off, 20 px while on.
    const auto knob = [](const window_test::GrabFacts& facts) {
        return facts.number("native-switch-x-knob", "x") - facts.number("native-switch-x", "x");
    };
    const auto switched = window(open + "click native-switch-x; wait 300");
    EXPECT_EQ(switched.text("mods-installed-x-description"), "1.0\nLocal file \u00b7 torvane-native-mods/x.tvnmod");
    EXPECT_EQ(knob(switched), 20);
    EXPECT_FALSE(switched.shown("mods-installed-notice")) << switched.text("mods-installed-notice");
    EXPECT_NE(support::read_file(home / "game" / "torvane-mods.txt").find("mod.x:true"), std::string::npos);

    const std::string remove = "native-remove-torvane-native-mods/x.tvnmod";
    const auto armed = window(open + "reveal " + remove + "; click " + remove + "; wait-for " + remove +
                              "-label Remove for good; click native-switch-x; wait 300");
    EXPECT_EQ(knob(armed), 4);
    EXPECT_EQ(armed.text(remove + "-label"), "Remove for good") << "the switch leaves the removal armed";
    EXPECT_TRUE(fs::exists(home / "game" / "torvane-native-mods" / "x.tvnmod"));
    const auto removed = window(open + "reveal " + remove + "; click " + remove + "; wait-for " + remove +
                                "-label Remove for good; click " + remove + "; wait-gone mods-installed-x; wait-for mods-notice-text Removed");
    EXPECT_EQ(removed.text("mods-notice-text"), "Removed x.");
    EXPECT_FALSE(removed.shown("mods-installed-notice"));
    EXPECT_FALSE(fs::exists(home / "game" / "torvane-native-mods" / "x.tvnmod"));
    EXPECT_TRUE(fs::is_directory(home / "data" / "Trash" / "files"));
}

// A native mod's row is the kit's setting card: its initial at 40 px, its id,
// its version over where it came from; then a GitHub mod's secondary "Check
// for updates" and text-only "Source", and every one's switch and text-only
// "Remove", "Remove for good" in the danger colour once armed; in the glass
// look and a flat theme's.
TEST_F(GlassModsPage, ANativeModsRowIsTheKitsSettingCard) {
    const auto mods = home / "game" / "torvane-native-mods";
    fs::create_directories(mods);
    rf::write_native_bundle(mods / "demo.tvnmod", "demo", std::string(40, 'a'));
    std::ofstream(mods / "demo.origin.json")
        << R"({"id": "demo", "version": "1.0.0", "owner": "owner", "repo": "repo", "tag": "v1.0.0", "commit": ")"
        << std::string(40, 'b') << R"(", "asset": "demo.tvnmod", "sha256": ")" << std::string(64, 'c') << R"("})";
    rf::write_native_bundle(mods / "x.tvnmod", "x", std::string(40, 'a'));
    const std::string remove = "native-remove-torvane-native-mods/x.tvnmod";
    for (const auto& [settings, name] : {std::pair{R"({"appearance": "dark"})", "dark-glass"},
                                         std::pair{R"({"appearance": "light", "theme": "nord"})", "nord-light"}}) {
        SCOPED_TRACE(name);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const auto facts = window("resize 1280 900; wait-for mods-installed; reveal mods-installed; "
                                  "wait-for mods-installed-demo-title demo; reveal " + remove + "; click " +
                                  remove + "; wait-for " + remove + "-label Remove for good; hover mods-search; wait 200; grab " +
                                  shot(std::string("native-rows-") + name));
        EXPECT_TRUE(facts.shown("mods-installed-demo-leading"));
        EXPECT_EQ(facts.number("mods-installed-demo-badge", "width"), 40);
        EXPECT_EQ(facts.text("mods-installed-demo-badge-initial"), "D");
        EXPECT_EQ(facts.text("mods-installed-demo-title"), "demo");
        EXPECT_EQ(facts.text("mods-installed-demo-description"), "1.0\nfrom GitHub: owner/repo @ v1.0.0");
        EXPECT_EQ(facts.text("mods-installed-x-description"), "1.0\nLocal file \u00b7 torvane-native-mods/x.tvnmod");
        EXPECT_FALSE(facts.element("github-check-x")) << "a local file has no source";
        EXPECT_GT(facts.number("github-check-demo-face", "fillAlpha"), 0) << "secondary";
        EXPECT_EQ(facts.text("github-check-demo-label"), "Check for updates");
        // Text-only: no fill and no border (the one just pressed may keep its hover wash).
        for (const std::string& quiet : {std::string("github-src-demo"), std::string("native-remove-torvane-native-mods/demo.tvnmod"), remove}) {
            SCOPED_TRACE(quiet);
            if (quiet != remove) {
                EXPECT_EQ(facts.number(quiet + "-face", "fillAlpha", 0), 0);
            }
            EXPECT_EQ(facts.number(quiet + "-face", "borderAlpha", 0), 0);
        }
        EXPECT_EQ(facts.text("github-src-demo-label"), "Source");
        EXPECT_EQ(facts.text("native-remove-torvane-native-mods/demo.tvnmod-label"), "Remove");
        EXPECT_EQ(facts.text(remove + "-label"), "Remove for good");
        EXPECT_NE(facts.element(remove + "-label")->find("textColour")->as_string()->view(),
                  facts.element("native-remove-torvane-native-mods/demo.tvnmod-label")->find("textColour")->as_string()->view())
            << "the danger colour";
    }
}

// A native bundle the browser installed offers Open folder: the folder is
// made when missing and opened.
TEST_F(GlassModsPage, ANativeEntryOpensItsFolder) {
    fs::create_directories(home / "game");
    std::ofstream(home / "game" / "mod-browser.json")
        << R"({"entries": [{"source": "torvane", "project": "a", "slug": "a", "title": "Alpha", "kind": "mod",
              "version": "v1", "number": "1.0", "file": "torvane-native-mods/a.tvnmod", "checksum": "00",
              "page": ""}]})";
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const auto facts = window("resize 1280 760; wait-for mods-installed; reveal mods-installed; "
                              "wait-for mods-installed-a-title Alpha; reveal mods-folder-a; "
                              "click mods-folder-a; wait 300",
                              {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                               {"SCRIPTED_PROGRAM", opener.variable()}});
    EXPECT_EQ(facts.text("mods-folder-a-label"), "Open folder");
    const fs::path folder = home / "game" / "torvane-native-mods";
    EXPECT_TRUE(fs::is_directory(folder));
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{folder.string()}}));
}

// A native mod installed from a GitHub release (its bundle and origin record
// in the game's folder): "Check for updates" asks GitHub (a stand-in) for the
// newest release. At the installed tag the notice says the mod is up to date
// and nothing is offered; once a newer tag is out the row offers it.
TEST_F(GlassModsPage, AGithubModIsCheckedForANewerRelease) {
    const auto mods = home / "game" / "torvane-native-mods";
    fs::create_directories(mods);
    rf::write_native_bundle(mods / "demo.tvnmod", "demo", std::string(40, 'a'));
    std::ofstream(mods / "demo.origin.json")
        << R"({"id": "demo", "version": "1.0.0", "owner": "owner", "repo": "repo", "tag": "v1.0.0", "commit": ")"
        << std::string(40, 'b') << R"(", "asset": "demo.tvnmod", "sha256": ")" << std::string(64, 'c') << R"("})";
    std::mutex mutex;
    std::string latest;
    support::FakeHttp github;
    github.route("GET", "/api/repos/owner/repo/releases/latest", [&](const support::LoggedRequest&) {
        std::lock_guard lock(mutex);
        return support::Reply{.body = R"({"tag_name": ")" + latest + R"(", "assets": []})"};
    });
    for (const char* tag : {"v1.0.0", "v1.1.0"})
        github.route("GET", std::string("/api/repos/owner/repo/commits/") + tag,
                     support::Reply{.body = R"({"sha": ")" + std::string(40, tag[3] == '0' ? 'b' : 'd') + R"("})"});
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.github.com/", github.url("/api/")}});
    const std::map<std::string, std::string> extra = {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}};
    const std::string open = "resize 1280 760; wait-for mods-installed; reveal mods-installed; "
                             "wait-for mods-installed-demo-title demo; reveal github-check-demo; ";

    {
        std::lock_guard lock(mutex);
        latest = "v1.0.0";
    }
    const auto current = window(open + "click github-check-demo; wait-for github-notice-text up to date", extra);
    EXPECT_EQ(current.text("github-notice-text"), "demo is up to date.");
    // Listed once, with the native mods' own switch and removal.
    EXPECT_TRUE(current.shown("native-switch-demo"));
    EXPECT_TRUE(current.shown("native-remove-torvane-native-mods/demo.tvnmod"));
    EXPECT_FALSE(current.element("mods-switch-demo") || current.element("mods-remove-demo"));
    EXPECT_EQ(current.text("mods-installed-demo-description"), "1.0\nfrom GitHub: owner/repo @ v1.0.0");
    EXPECT_FALSE(current.shown("github-update-demo"));
    EXPECT_EQ(github.count("/api/repos/owner/repo/releases/latest"), 1U);

    {
        std::lock_guard lock(mutex);
        latest = "v1.1.0";
    }
    const auto newer = window(open + "click github-check-demo; wait-for github-update-demo", extra);
    EXPECT_EQ(newer.text("github-update-demo-label"), "Update to owner/repo @ v1.1.0");
    EXPECT_FALSE(newer.shown("github-check-demo"));
    // The check installs nothing by itself.
    const auto origin = support::read_file(mods / "demo.origin.json");
    EXPECT_NE(origin.find("v1.0.0"), std::string::npos) << origin;
}

// A link GitHub cannot take is refused at once in the kit's info box, with
// its danger strip, not in the done card; in the glass dark and the flat
// light look.
TEST_F(GlassModsPage, ARefusedGithubLinkIsToldInAnInfoBox) {
    for (const auto& [settings, name] : {std::pair{R"({"appearance": "dark"})", "dark-glass"},
                                         std::pair{R"({"appearance": "light", "theme": "nord"})", "nord-light"}}) {
        SCOPED_TRACE(name);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const auto facts = window("resize 1280 900; wait-for github-link; reveal github-link; click github-link; "
                                  "type not a link; click github-add; wait-for github-problem-text not a link; "
                                  "reveal github-problem; grab " +
                                  shot(std::string("github-refused-") + name));
        EXPECT_TRUE(facts.text("github-problem-text").starts_with("not a link is not a GitHub link"))
            << facts.text("github-problem-text");
        EXPECT_TRUE(facts.shown("github-problem-strip"));
        EXPECT_FALSE(facts.shown("github-notice"));
    }
}

// A source holding three native mods, through the kit's cards and small
// labels: the last notice stays while the trusted source downloads, the
// choice is the card of the look, and the pick installs from that one
// download. In both looks, dark and light.
TEST_F(GlassModsPage, AGithubSourceOfSeveralModsIsPickedFromItsOneDownload) {
    const std::string commit = "89abcdef0123456789abcdef0123456789abcdef";
    std::vector<support::ArchiveEntry> tree = {{"r-main/", support::ArchiveEntry::Kind::Folder}};
    for (const auto& [id, version] : {std::pair{"x", "0.1"}, std::pair{"y", "0.2"}, std::pair{"z", "0.3"}}) {
        tree.push_back({fmt::format("r-main/{}/torvane-mixin.toml", id), support::ArchiveEntry::Kind::File,
                        fmt::format("[mod]\nid = \"{}\"\nversion = \"{}\"\n\n[compatibility]\ntorvane_revision = "
                                    "\"0123456789abcdef0123456789abcdef01234567\"\n",
                                    id, version)});
        tree.push_back({fmt::format("r-main/{}/src/lib.rs", id), support::ArchiveEntry::Kind::File, "// x"});
    }
    const std::string archive = support::make_tar_gz(tree);
    support::FakeHttp github;
    github.route("GET", "/api/repos/o/r", support::Reply{.body = R"({"default_branch":"main"})"});
    github.route("GET", "/api/repos/o/r/commits/main", support::Reply{.body = R"({"sha":")" + commit + R"("})"});
    // Slow enough for the page to be seen while it downloads.
    github.route("GET", "/archive/o/r/tar.gz/" + commit, [&](const support::LoggedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return support::Reply{.body = archive};
    });
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.github.com/", github.url("/api/")},
                                                                           {"https://github.com/", github.url("/web/")},
                                                                           {"https://codeload.github.com/", github.url("/archive/")}});
    struct Look {
        const char* name;
        const char* settings;
        bool glass;
    };
    for (const Look& look : {Look{"glass-dark", R"({"appearance": "dark"})", true},
                             Look{"glass-light", R"({"appearance": "light"})", true},
                             Look{"nord-light", R"({"appearance": "light", "theme": "nord"})", false},
                             Look{"nord-dark", R"({"appearance": "dark", "theme": "nord"})", false}}) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        fs::remove_all(home / "game" / "torvane-native-mods");
        const std::size_t fetched_before = github.count("/archive/o/r/tar.gz/" + commit);
        const auto prompt = home / "prompt", downloading = home / "downloading", choosing = home / "choosing";
        const auto facts = window(
            "resize 1280 900; wait-for github-link; reveal github-link; click github-link; type https://github.com/o/r; "
            "key Return; wait-for github-trust; grab-facts " + prompt.string() +
                "; reveal github-link; click github-link; key Ctrl+A; type not a link; reveal github-add; click github-add; "
                "wait-for github-problem-text not a link; reveal github-trust; click github-trust; "
                "wait-for github-busy Downloading; grab-facts " + downloading.string() +
                "; wait-for github-pick-2; reveal github-choose; grab " + shot(std::string("github-choose-") + look.name) +
                "; grab-facts " + choosing.string() +
                "; click github-pick-1; wait-for github-notice-text Installed; reveal github-notice",
            {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        const auto read = [](const fs::path& folder) {
            auto parsed = json::parse(support::read_file(folder / "window.json"));
            EXPECT_TRUE(parsed) << folder;
            return window_test::GrabFacts{parsed ? *parsed : json::Value()};
        };
        const auto asked = read(prompt), busy = read(downloading), chose = read(choosing);

        // The section's heading and the prompt's warning are the look's small label.
        for (const char* label : {"github-heading", "github-unreviewed"}) {
            SCOPED_TRACE(label);
            EXPECT_EQ(asked.number(label, "fontSize"), look.glass ? 13 : 11);
            EXPECT_EQ(asked.number(label, "fontWeight"), look.glass ? 500 : 400);
        }
        EXPECT_TRUE(busy.shown("github-problem")) << "the last notice stays until the download's outcome";
        EXPECT_FALSE(busy.shown("github-prompt"));

        EXPECT_EQ(chose.text("github-choose-text"), "o/r holds 3 mods. Install which?");
        EXPECT_TRUE(chose.shown("github-pick-all"));
        // The prompt, the choice and the done notice are the look's card: the
        // flat card's bevel strips, and in glass no flat fill of their own.
        for (const auto& [grab, id] : {std::pair{&asked, "github-prompt"}, std::pair{&chose, "github-choose"},
                                       std::pair{&facts, "github-notice"}}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(grab->shown(id));
            EXPECT_EQ(grab->shown(std::string(id) + "-strip-top"), !look.glass);
            EXPECT_EQ(grab->number(id, "fillAlpha"), -1) << "not a filled rectangle of its own";
        }

        EXPECT_EQ(facts.text("github-notice-text"),
                  "Installed y 0.2 from GitHub (o/r @ 89abcde). Build it on the Mods page.");
        EXPECT_TRUE(fs::exists(home / "game" / "torvane-native-mods" / "y.tvnmod"));
        EXPECT_FALSE(fs::exists(home / "game" / "torvane-native-mods" / "x.tvnmod"));
        EXPECT_EQ(github.count("/archive/o/r/tar.gz/" + commit), fetched_before + 1) << "the pick fetched again";
    }
}

// Two instances hold the same GitHub mod. An update found for the game's own
// instance is neither shown nor offered once the page works in the other one:
// its open update prompt closes, the other's row asks its own check, even
// after a question asked there, and back in the first the answer is gone too.
// In the glass dark and the flat light look.
TEST_F(GlassModsPage, AGithubUpdateStaysWithTheInstanceItWasFoundFor) {
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Second"}, environment()).exit_code, 0);
    for (const auto& folder : {home / "game", home / "game" / "instances" / "second"}) {
        const auto mods = folder / "torvane-native-mods";
        fs::create_directories(mods);
        rf::write_native_bundle(mods / "demo.tvnmod", "demo", std::string(40, 'a'));
        std::ofstream(mods / "demo.origin.json")
            << R"({"id": "demo", "version": "1.0.0", "owner": "owner", "repo": "repo", "tag": "v1.0.0", "commit": ")"
            << std::string(40, 'b') << R"(", "asset": "demo.tvnmod", "sha256": ")" << std::string(64, 'c') << R"("})";
    }
    support::FakeHttp github;
    github.route("GET", "/api/repos/owner/repo/releases/latest",
                 support::Reply{.body = R"({"tag_name": "v1.1.0", "assets": []})"});
    github.route("GET", "/api/repos/owner/repo/commits/v1.1.0",
                 support::Reply{.body = R"({"sha": ")" + std::string(40, 'd') + R"("})"});
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.github.com/", github.url("/api/")}});
    struct Look {
        const char* name;
        const char* settings;
    };
    for (const Look& look : {Look{"glass dark", R"({"appearance": "dark"})"},
                             Look{"flat light", R"({"appearance": "light", "theme": "nord"})"}}) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        const auto found = home / "found", moved = home / "moved", asked = home / "asked";
        const auto facts = window(
            "resize 1280 900; wait-for mods-target Installs into Torvane; wait-for mods-installed; reveal mods-installed; "
            "wait-for mods-installed-demo-title demo; "
            "reveal github-check-demo; click github-check-demo; wait-for github-update-demo; click github-update-demo; "
            "wait-for github-trust; grab-facts " + found.string() +
                "; click side-instance-second; click nav-Mods; wait-for mods-target Installs into Second; "
                "wait-for mods-installed; reveal mods-installed; wait-for mods-installed-demo-title demo; wait 300; "
                "grab-facts " + moved.string() +
                "; reveal github-link; click github-link; type https://github.com/owner/repo; key Return; "
                "wait-for github-trust; wait 300; grab-facts " + asked.string() +
                "; click github-cancel; click side-instance-torvane; click nav-Mods; "
                "wait-for mods-target Installs into Torvane; wait-for mods-installed; reveal mods-installed; "
                "wait-for mods-installed-demo-title demo; wait 300",
            {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        const auto read = [](const fs::path& folder) {
            auto parsed = json::parse(support::read_file(folder / "window.json"));
            EXPECT_TRUE(parsed) << folder;
            return window_test::GrabFacts{parsed ? *parsed : json::Value()};
        };
        const auto first = read(found), second = read(moved), second_asked = read(asked);
        EXPECT_EQ(first.text("github-update-demo-label"), "Update to owner/repo @ v1.1.0");
        EXPECT_FALSE(second.shown("github-trust")) << "the first instance's update prompt closed";
        EXPECT_FALSE(second.shown("github-update-demo"));
        EXPECT_TRUE(second.shown("github-check-demo"));
        EXPECT_FALSE(second_asked.shown("github-update-demo")) << "an answer never asked for this instance";
        EXPECT_TRUE(second_asked.shown("github-check-demo"));
        EXPECT_FALSE(facts.shown("github-update-demo")) << "dropped when the page moved on";
        EXPECT_TRUE(facts.shown("github-check-demo"));
        // Nothing was installed anywhere.
        for (const auto& folder : {home / "game", home / "game" / "instances" / "second"})
            EXPECT_NE(support::read_file(folder / "torvane-native-mods" / "demo.origin.json").find("v1.0.0"),
                      std::string::npos);
    }
}

// The browser's record listing the native bundle of `id` as it installed it:
// the installed section shows the build panel only under a listed bundle.
void list_native_bundle(const fs::path& game, const std::string& id) {
    std::ofstream(game / "mod-browser.json") << R"({"entries": [{"source": "torvane", "project": ")" << id
                                             << R"(", "slug": ")" << id << R"(", "title": ")" << id
                                             << R"(", "kind": "mod", "version": "1", "number": "1.0", "file": "torvane-native-mods/)"
                                             << id << R"(.tvnmod", "checksum": "00", "page": ""}]})";
}

// The native build panel over the game's own folder holding two native mods,
// both turned on: against no build, a "native-" build made with both, and
// one made with one of them. Build opens the card that names the mods.
TEST_F(GlassModsPage, TheNativeBuildPanelByState) {
    const std::string revision(40, 'a');
    fs::create_directories(home / "game" / "torvane-native-mods");
    for (const char* id : {"a", "b"})
        rf::write_native_bundle(home / "game" / "torvane-native-mods" / (std::string(id) + ".tvnmod"), id, revision);
    rf::write_file(home / "game" / "torvane-mods.txt", "mod.a:true\nmod.b:true\n");
    list_native_bundle(home / "game", "a");
    const auto build = [&](const std::string& mods) {
        const auto folder = home / "launcher" / "versions" / "native-x";
        fs::create_directories(folder);
        rf::write_file(folder / ".installed", "");
        rf::write_file(folder / "native-mods.json", R"({"mods": [)" + mods + "]}");
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "selected": "native-x"})";
    };
    const std::string steps = "wait-for native-panel; reveal native-panel; wait-for native-message";

    auto facts = window(steps + "; wait-for native-pill-label Not built");
    EXPECT_EQ(facts.text("native-title"), "Native build of Torvane");
    EXPECT_EQ(facts.text("native-message"), "Torvane doesn't play its native mods yet: build the game with them.");
    EXPECT_TRUE(facts.shown("native-build"));

    // Build is pressed once the panel knows its state: under load the state's answer can come after the panel shows.
    const auto trust = window(steps + "; wait-for native-pill-label Not built; reveal native-build; click native-build; wait-for native-trust; grab " +
                              shot("native-trust-dark-glass"));
    EXPECT_EQ(trust.text("native-trust-title"), "These mods will run with full access to your computer");
    EXPECT_EQ(trust.text("native-cancel-line-1"), "Mods: a 1.0, b 1.0");
    EXPECT_FALSE(trust.shown("native-build")) << "no Build while the card is open";

    build(R"({"id": "a", "version": "1.0"}, {"id": "b", "version": "1.0"})");
    facts = window(steps + "; wait-for native-pill-label Up to date");
    EXPECT_EQ(facts.text("native-message"), "Up to date: Torvane plays these mods.");
    EXPECT_FALSE(facts.shown("native-build"));

    build(R"({"id": "a", "version": "1.0"})");
    facts = window(steps + "; wait-for native-pill-label Needs rebuild");
    EXPECT_EQ(facts.text("native-message"),
              "The native mods turned on changed since Torvane was built: build again to play them.");
    EXPECT_TRUE(facts.shown("native-build"));
}

// A selected name no instance has shows the first instance's panel, as the
// rest of the page does, in the glass look on the Mods page and in a flat
// look on the Home page's Mods tab.
TEST_F(GlassModsPage, AGoneSelectionShowsTheFirstInstancesNativePanel) {
    fs::create_directories(home / "game" / "torvane-native-mods");
    rf::write_native_bundle(home / "game" / "torvane-native-mods" / "a.tvnmod", "a", std::string(40, 'a'));
    rf::write_file(home / "game" / "torvane-mods.txt", "mod.a:true\n");
    list_native_bundle(home / "game", "a");
    const auto versions = home / "launcher" / "versions";
    for (const char* tag : {"native-x", "v1.2.0"}) {
        fs::create_directories(versions / tag);
        rf::write_file(versions / tag / ".installed", "");
    }
    rf::write_file(versions / "native-x" / "native-mods.json",
                   R"({"base": "v1.2.0", "torvane": ")" + std::string(40, 'b') + R"(", "mods": [{"id": "a", "version": "0.9"}]})");
    struct Look {
        const char* settings;
        const char* page;
        const char* open;
    };
    for (const auto& look : {Look{R"("appearance": "dark")", "mods", "wait-for native-panel; reveal native-panel; "},
                             Look{R"("appearance": "light", "theme": "nord")", "home", "resize 1180 900; click home-tab-Mods; "}}) {
        SCOPED_TRACE(look.page);
        std::ofstream(home / "launcher" / "settings.json")
            << "{" << look.settings << R"(, "selected": "native-x", "instance": "gone"})";
        const auto facts = window(std::string(look.open) + "wait-for native-pill-label Needs rebuild",
                                  {{"TORVANE_LAUNCHER_PAGE", look.page}});
        EXPECT_EQ(facts.text("native-title"), "Native build of Torvane");
        EXPECT_EQ(facts.text("native-plays"), "Plays native-x, built on Torvane v1.2.0.");
    }
}

// A native build on v1.2.0 with v1.3.0 installed since offers to rebuild on
// it; the offer opens the trust card, which warns that the instance moves
// there. The flat looks show the panel on the Home page's Mods tab.
TEST_F(GlassModsPage, TheNativePanelOffersARebuildOnANewerVersion) {
    fs::create_directories(home / "game" / "torvane-native-mods");
    rf::write_native_bundle(home / "game" / "torvane-native-mods" / "a.tvnmod", "a", std::string(40, 'a'));
    rf::write_file(home / "game" / "torvane-mods.txt", "mod.a:true\n");
    list_native_bundle(home / "game", "a");
    const auto versions = home / "launcher" / "versions";
    for (const char* tag : {"native-x", "v1.3.0", "v1.2.0"}) {
        fs::create_directories(versions / tag);
        rf::write_file(versions / tag / ".installed", "");
    }
    rf::write_file(versions / "native-x" / "native-mods.json",
                   R"({"base": "v1.2.0", "torvane": ")" + std::string(40, 'b') + R"(", "mods": [{"id": "a", "version": "0.9"}]})");

    struct Look {
        const char* name;
        const char* settings;
        const char* open;
    };
    for (const auto& look : {Look{"dark-glass", R"("appearance": "dark")", "wait-for native-panel; reveal native-panel; "},
                             Look{"light-glass", R"("appearance": "light")", "wait-for native-panel; reveal native-panel; "},
                             Look{"nord-light", R"("appearance": "light", "theme": "nord")", "resize 1180 900; click home-tab-Mods; "}}) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher" / "settings.json") << "{" << look.settings << R"(, "selected": "native-x"})";
        const std::map<std::string, std::string> page = {
            {"TORVANE_LAUNCHER_PAGE", std::string(look.name) == "nord-light" ? "home" : "mods"}};
        const auto facts = window(std::string(look.open) +
                                      "wait-for native-pill-label Needs rebuild; wait-for native-update-label Rebuild on "
                                      "Torvane v1.3.0; reveal native-update; grab " +
                                      shot(std::string("native-rebuild-offer-") + look.name) +
                                      "; click native-update; wait-for native-cancel-warning moves the instance; grab " +
                                      shot(std::string("native-rebuild-") + look.name),
                                  page);
        EXPECT_EQ(facts.text("native-plays"), "Plays native-x, built on Torvane v1.2.0.");
        EXPECT_EQ(facts.text("native-cancel-warning"),
                  "This moves the instance to Torvane v1.3.0. It compiles the game from scratch, so it takes longer "
                  "than a normal rebuild: up to 30 minutes.");
        // Drawn in the warning colour of the "Needs rebuild" pill, apart from the card's other lines.
        const auto colour = [&](std::string_view id) {
            const auto* e = facts.element(id);
            const auto* c = e ? e->find("textColour") : nullptr;
            return c && c->as_string() ? std::string(c->as_string()->view()) : std::string();
        };
        EXPECT_NE(colour("native-cancel-warning"), "");
        EXPECT_EQ(colour("native-cancel-warning"), colour("native-pill-label"));
        EXPECT_NE(colour("native-cancel-warning"), colour("native-cancel-line-0"));
        EXPECT_FALSE(facts.shown("native-update")) << "no Rebuild while the card is open";
    }
}

// The build panel stands inside the installed section, under its rows, in
// both looks, while a listed entry is a native bundle; a bundle put in the
// folder that no entry lists does not bring it.
TEST_F(GlassModsPage, TheNativePanelStandsInTheInstalledSectionUnderAListedBundle) {
    fs::create_directories(home / "game" / "torvane-native-mods");
    rf::write_native_bundle(home / "game" / "torvane-native-mods" / "a.tvnmod", "a", std::string(40, 'a'));
    rf::write_file(home / "game" / "torvane-mods.txt", "mod.a:true\n");
    for (const char* appearance : {R"("appearance": "dark")", R"("appearance": "light", "theme": "nord")"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher" / "settings.json") << "{" << appearance << "}";
        fs::remove(home / "game" / "mod-browser.json");
        const auto unlisted = window("wait-for mods-installed; reveal mods-installed; wait-for mods-installed-a; wait 300");
        EXPECT_TRUE(unlisted.shown("mods-installed"));
        EXPECT_FALSE(unlisted.shown("native-panel")) << "no entry lists the bundle";

        list_native_bundle(home / "game", "a");
        const auto listed = window("wait-for native-panel; reveal native-panel; wait-for native-title");
        ASSERT_TRUE(listed.shown("native-panel"));
        EXPECT_EQ(listed.text("native-title"), "Native build of Torvane");
        const double top = listed.number("mods-installed", "y"), bottom = top + listed.number("mods-installed", "height");
        const double panel = listed.number("native-panel", "y");
        EXPECT_GT(panel, listed.number("mods-remove-a", "y")) << "under the rows";
        EXPECT_LE(panel + listed.number("native-panel", "height"), bottom) << "inside the section";
    }
}

// A mod switched off by another program while the Mods page shows (the game
// rewriting its enabled list) shows off when the page is drawn again: coming
// back to it from Home reads the folder's mods stamp, which moved, and so
// the installed rows. (The wait is a deadline, not a measure: a row that
// only changed at some later redraw would still pass it slowly.)
TEST_F(GlassModsPage, TheInstalledRowsFollowAChangeMadeElsewhere) {
    fs::create_directories(home / "game" / "torvane-mods");
    rf::write_file(home / "game" / "torvane-mods" / "ore.tvmod", "mod");
    rf::write_file(home / "game" / "torvane-mods.txt", "mod.ore:true\n");
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [{"source": "torvane", "project": "ore",
        "slug": "ore", "title": "Ore", "kind": "mod", "version": "1", "number": "1.0", "file": "torvane-mods/ore.tvmod",
        "checksum": "00", "page": ""}]})";
    for (const char* look : {"dark", "light\", \"theme\": \"nord"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": ")" << look << R"("})";
        rf::write_file(home / "game" / "torvane-mods.txt", "mod.ore:true\n");
        const fs::path ready = home / "ready", go = home / "go";
        fs::remove(ready);
        fs::remove(go);
        fs::remove(home / "grab" / "window.json");
        window_test::GrabFacts after{json::Value{}};
        std::thread window_run([&] {
            after = window("wait-for mods-installed; reveal mods-installed; wait-for mods-switch-ore-label On; touch " + ready.string() + "; wait-file " + go.string() +
                           "; click nav-Home; wait-gone mods-installed; click nav-Mods; wait-for mods-installed; reveal mods-installed; "
                           "wait-for mods-switch-ore-label Off");
        });
        while (!fs::exists(ready) && !fs::exists(home / "grab" / "window.json"))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        rf::write_file(home / "game" / "torvane-mods.txt", "mod.ore:false\n");
        std::ofstream(go) << "";
        window_run.join();
        EXPECT_EQ(after.text("mods-switch-ore-label"), "Off");
    }
}

}  // namespace
