// The side list in the real window, headless, in both looks: what each row
// says of its entry (a prepared build reads Ready), which row is selected on
// which page, the flat look's dots and its list scrolling as a whole, and
// where a port's or a pack's row leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "appearance/appearance.hpp"
#include "colour/colour.hpp"
#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "support/png.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "playable_build.hpp"

namespace {

namespace fs = std::filesystem;

using Facts = window_test::GrabFacts;

class SideListWindow : public ::testing::Test {
protected:
    // The build v2026.1.1, installed and prepared, and the instance "Survival".
    void SetUp() override {
        window_test::put_playable_build(home.path());
        fs::create_directories(home / "game");
        ASSERT_EQ(command({"instance", "create", "Survival"}).exit_code, 0);
    }
    std::map<std::string, std::string> environment() const {
        const std::string root = home.path().string();
        auto env = window_test::data_roots(root);
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"PATH", "/usr/bin:/bin"},
                    {"QT_QPA_PLATFORM", "offscreen"},
                    {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
        return env;
    }
    support::Ran command(const std::vector<std::string>& args) const {
        return window_test::run_program(support::launcher_path(), args, environment());
    }
    void look(std::string_view settings) const { std::ofstream(home / "launcher/settings.json") << settings; }
    Facts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        fs::remove_all(home / "grab");
        return {window_test::headless_window(environment(), home / "grab", steps, extra, window_test::missing_items_only())};
    }

    support::TempDir home;
};

constexpr std::string_view glass = R"({"appearance": "dark", "selected": "v2026.1.1"})";
constexpr std::string_view flat = R"({"appearance": "dark", "theme": "nord", "selected": "v2026.1.1"})";

// Rows are named by their entries' names; a prepared build reads "Ready" in
// both looks, and one that needs preparing "Needs preparing". The flat look
// gives a game instance a dot of its readiness.
TEST_F(SideListWindow, EachRowSaysWhetherItsBuildIsReady) {
    for (const auto settings : {glass, flat}) {
        SCOPED_TRACE(settings);
        look(settings);
        auto facts = window("wait-for side-instance-torvane-status Ready");
        EXPECT_EQ(facts.text("side-instance-torvane-status"), "Ready");
        EXPECT_EQ(facts.text("side-instance-survival-status"), "Ready");
        EXPECT_TRUE(facts.shown("side-instance-survival-dot"));
        fs::remove(home / "launcher/versions/v2026.1.1/.local/torvane-client/26.3/torvane-resources.json");
        facts = window("wait-for side-instance-torvane-status Needs");
        EXPECT_EQ(facts.text("side-instance-torvane-status"), "Needs preparing");
        std::ofstream(home / "launcher/versions/v2026.1.1/.local/torvane-client/26.3/torvane-resources.json") << "[]";
    }
}

// A prepared local native build reads "Native build · {version}" with the
// version it was built on, in both looks.
TEST_F(SideListWindow, ANativeBuildSaysWhatItWasBuiltOn) {
    const auto versions = home / "launcher/versions";
    fs::copy(versions / "v2026.1.1", versions / "native-x", fs::copy_options::recursive);
    std::ofstream(versions / "native-x/native-mods.json")
        << R"({"base": "nightly-2026-04-17-abc1234", "torvane": ")" << std::string(40, 'a') << R"(", "mods": []})";
    for (const auto settings : {R"({"appearance": "dark", "selected": "native-x"})",
                                R"({"appearance": "dark", "theme": "nord", "selected": "native-x"})"}) {
        SCOPED_TRACE(settings);
        look(settings);
        const auto facts = window("wait-for side-instance-torvane-status Native; wait 200");
        EXPECT_EQ(facts.text("side-instance-torvane-status"), "Native build \u00b7 Nightly 2026-04-17");
        EXPECT_EQ(facts.text("side-instance-survival-status"), "Native build \u00b7 Nightly 2026-04-17");
    }
}

// A colour icon in the glass list is the letter tile of the entry's title on
// that colour, on the accent when the colour does not read (as the tile of a
// texture that is nowhere to be found): 38 px with a 17 px letter
// in the heading family.
TEST_F(SideListWindow, AGlassColourIconIsTheLetterTileOnItsColour) {
    for (const char* name : {"Beta", "Gamma", "Planks"}) ASSERT_EQ(command({"instance", "create", name}).exit_code, 0);
    ASSERT_EQ(command({"instance", "icon", "Beta", "#3fa7d6"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "icon", "Gamma", "#000001"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "icon", "Planks", "#000002"}).exit_code, 0);
    // The command line writes only readable colours and textures it finds; a
    // hand-edited file may hold any text.
    auto stored = support::read_file(home / "launcher/instances.json");
    stored.replace(stored.find("#000001"), 7, "#zz0000");
    const std::string planks = R"("colour": "#000002")";
    stored.replace(stored.find(planks), planks.size(), R"("texture": "no_such_block")");
    std::ofstream(home / "launcher/instances.json") << stored;
    look(glass);
    const auto facts = window("wait-for side-instance-gamma-letter G; wait 200");
    const auto fill = [&](std::string_view tile) {
        const auto* element = facts.element(tile);
        return element ? std::string(element->find("fill")->as_string()->view()) : std::string("none");
    };
    EXPECT_EQ(facts.text("side-instance-beta-letter"), "B");
    EXPECT_EQ(fill("side-instance-beta-tile"), "#3fa7d6");
    EXPECT_EQ(fill("side-instance-gamma-tile"), fill("side-instance-planks-tile")) << "the accent";
    EXPECT_EQ(fill("side-instance-gamma-tile"), "#6b4bff") << "the accent itself, not its lighter text colour";
    EXPECT_NE(fill("side-instance-gamma-tile"), "#000000");
    EXPECT_EQ(facts.number("side-instance-gamma-tile", "width"), 38);
    EXPECT_EQ(facts.number("side-instance-gamma-letter", "fontSize"), 17);
    EXPECT_EQ(facts.number("side-instance-gamma-letter", "fontWeight"), 600);
    EXPECT_EQ(facts.element("side-instance-gamma-letter")->find("fontFamily")->as_string()->view(),
              "Bricolage Grotesque Heading");
}

// In the glass look a row without an installed version says so beside a
// faint dot, ink at 35 %, in the dark and the light appearance alike.
TEST_F(SideListWindow, AGlassRowWithoutAnInstalledVersionHasAFaintDot) {
    fs::remove_all(home / "launcher/versions");
    for (const auto settings : {R"({"appearance": "dark"})", R"({"appearance": "light"})"}) {
        SCOPED_TRACE(settings);
        look(settings);
        const auto facts = window("wait-for side-instance-torvane-status No; wait 200");
        EXPECT_EQ(facts.text("side-instance-torvane-status"), "No version installed");
        ASSERT_TRUE(facts.element("side-instance-torvane-dot"));
        EXPECT_NEAR(facts.number("side-instance-torvane-dot", "fillAlpha"), 0.35, 0.01);
    }
}

// The version line sits 8 below the links in the glass look and 6 in the flat one.
TEST_F(SideListWindow, TheVersionLinesTopSpacingFollowsTheLook) {
    for (const auto& [settings, top] : {std::pair{glass, 8.0}, std::pair{flat, 6.0}}) {
        SCOPED_TRACE(settings);
        look(settings);
        const auto facts = window("wait-for launcher-version");
        EXPECT_EQ(facts.text("launcher-version"), "Offline launcher 1.4.4");
        EXPECT_EQ(facts.number("launcher-version", "topPadding"), top);
    }
}

// The glass foot lies 16 under the list and 12 over the panel's end: the
// partner card 12 below what is above it, Discord 12 below the card, Sponsor
// and Website 8 below Discord and the version line under them. A foot taller
// than the panel (the failed update's card in a low window, which leaves the
// partner card no room) still starts under the header, the list giving up its
// height, and the panel cuts off what runs past its bottom, here Discord's
// lower half.
TEST_F(SideListWindow, TheGlassFootSpacesItsPartsAndThePanelCutsItOff) {
    ASSERT_EQ(command({"instance", "delete", "Survival"}).exit_code, 0);
    const std::string light = R"({"appearance": "light", "selected": "v2026.1.1"})";
    for (const std::string& settings : {std::string(glass), light}) {
        SCOPED_TRACE(settings);
        look(settings);
        const auto facts = window("wait-for partner-side; wait 200");
        const auto bottom = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height"); };
        EXPECT_EQ(facts.number("partner-side", "y"), bottom("side-list") + 16 + 12);
        EXPECT_EQ(facts.number("discord", "y"), bottom("partner-side") + 12);
        EXPECT_EQ(facts.number("sponsor", "y"), bottom("discord") + 8);
        EXPECT_EQ(facts.number("website", "y"), bottom("sponsor"));
        EXPECT_EQ(facts.number("launcher-version", "y"), bottom("website"));
        EXPECT_EQ(bottom("launcher-version") + 12, bottom("sidebar"));

        // A long failure's text wraps to lines enough to pass the panel's end.
        std::ofstream(home / "launcher" / ".launcher-update-failed")
            << "launcher@9.9.8\nthe disk is full: no space was left on the device while the new launcher was written\n";
        const auto over = window("wait-for update-text; resize 1180 340; wait 300", {{"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"}});
        const auto over_bottom = [&](std::string_view id) { return over.number(id, "y") + over.number(id, "height"); };
        const double header_end = over.number("add-instance", "y") + over.number("add-instance", "height") + 8;
        EXPECT_EQ(over.number("update-card", "y"), header_end + 16) << "under the header, the list given up";
        EXPECT_LE(over_bottom("side-list"), over.number("update-card", "y"));
        EXPECT_FALSE(over.shown("partner-side"));
        EXPECT_EQ(over.number("discord", "y"), over_bottom("update-card") + 12);
        ASSERT_GT(over_bottom("discord"), over_bottom("sidebar"));
        ASSERT_LT(over.number("discord", "y"), over_bottom("sidebar") - 8);
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const auto at = window_test::colour_in(*shot);
        const double x = over.number("discord", "x") + 20;  // left of its icon and words
        EXPECT_EQ(at(x, over_bottom("sidebar") - 4), (std::array<int, 3>{0x58, 0x65, 0xf2})) << "inside the panel";
        EXPECT_NE(at(x, over_bottom("sidebar") + 2), (std::array<int, 3>{0x58, 0x65, 0xf2})) << "cut off below it";
    }
}

// The glass partner card stays tall only while the list keeps room for every
// row beside it: Torvane's row alone at the default 1180 x 760 is whole beside
// a compact card, a taller window gives the card its tall form, and more rows
// turn it compact again. Every row shows whole in the list in each case.
TEST_F(SideListWindow, TheGlassPartnerCardNeverCutsARowOff) {
    struct Case {
        int height;
        std::size_t rows;  // Torvane's, then Survival's and Creative's
        bool tall;
    };
    const Case cases[] = {{760, 1, false}, {870, 1, true}, {870, 2, true}, {870, 3, false}};
    const std::string names[] = {"torvane", "survival", "creative"};
    const std::string light = R"({"appearance": "light", "selected": "v2026.1.1"})";
    ASSERT_EQ(command({"instance", "delete", "Survival"}).exit_code, 0);
    std::size_t made = 1;
    for (const auto& c : cases) {
        for (; made < c.rows; ++made) ASSERT_EQ(command({"instance", "create", made == 1 ? "Survival" : "Creative"}).exit_code, 0);
        for (const std::string& settings : {std::string(glass), light}) {
            SCOPED_TRACE(testing::Message() << settings << " at " << c.height << " px with " << c.rows << " rows");
            look(settings);
            const std::string last = "side-instance-" + names[c.rows - 1];
            const auto facts = window("wait-for " + last + "-status Ready; resize 1180 " + std::to_string(c.height) + "; wait 300");
            EXPECT_TRUE(facts.shown(c.tall ? "partner-side-tall" : "partner-side-compact"));
            const double list_end = facts.number("side-list", "y") + facts.number("side-list", "height");
            for (std::size_t i = 0; i < c.rows; ++i) {
                const std::string row = "side-instance-" + names[i];
                SCOPED_TRACE(row);
                EXPECT_GE(facts.number(row, "y"), facts.number("side-list", "y"));
                EXPECT_LE(facts.number(row, "y") + facts.number(row, "height"), list_end) << "cut off by the partner card";
            }
        }
    }
}

// The glass Discord button's words are in ink at full strength: white on
// dark glass, #100a1f on light.
TEST_F(SideListWindow, TheGlassDiscordWordsAreInInk) {
    for (const auto& [settings, ink] : {std::pair{std::string(glass), std::string_view("#ffffff")},
                                        std::pair{std::string(R"({"appearance": "light", "selected": "v2026.1.1"})"), std::string_view("#100a1f")}}) {
        SCOPED_TRACE(settings);
        look(settings);
        const auto facts = window("wait-for discord-label; wait 200");
        EXPECT_EQ(facts.text("discord-label"), "Join the Discord");
        EXPECT_EQ(facts.element("discord-label")->find("textColour")->as_string()->view(), ink);
        EXPECT_EQ(facts.number("discord-label", "textAlpha"), 1.0);
    }
}

// The glass failure card: its text 6 below the title, then one row 12 below
// the text with "Download again" and "Dismiss" 6 apart, sharing the card's
// width, in the dark and the light appearance alike.
TEST_F(SideListWindow, TheGlassFailedUpdatesButtonsShareOneRow) {
    for (const std::string& settings : {std::string(glass), std::string(R"({"appearance": "light", "selected": "v2026.1.1"})")}) {
        SCOPED_TRACE(settings);
        look(settings);
        std::ofstream(home / "launcher" / ".launcher-update-failed") << "launcher@9.9.8\nthe disk is full\n";
        const auto facts = window("wait-for download-launcher; reveal update-card; wait 200", {{"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"}});
        const auto bottom = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height"); };
        const auto right = [&](std::string_view id) { return facts.number(id, "x") + facts.number(id, "width"); };
        EXPECT_EQ(facts.number("update-text", "y"), bottom("update-title"));
        EXPECT_EQ(facts.number("update-text", "topPadding"), 6);
        for (const std::string_view id : {"download-launcher", "dismiss-launcher-update"}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(facts.number(id, "y"), bottom("update-text") + 12);
            EXPECT_EQ(facts.number(id, "height"), 32);
        }
        EXPECT_EQ(facts.number("download-launcher", "x"), facts.number("update-text", "x"));
        EXPECT_EQ(facts.number("dismiss-launcher-update", "x"), right("download-launcher") + 6);
        EXPECT_NEAR(right("dismiss-launcher-update"), right("update-text"), 1);
    }
}

// The flat foot is one column 2 px apart: the failed update's card (a plate
// of its lines 8 apart, with 6 px below it), the partner card, the three
// links and the version line; a link's hover layer fades in the hover colour
// at half its alpha.
TEST_F(SideListWindow, TheFlatFootStandsTwoPixelsApart) {
    const fs::path folder = home / "srv" / "alpha";
    fs::create_directories(folder);
    std::ofstream(folder / "server.toml") << "[server]\n";
    std::ofstream(home / "launcher" / "servers.json") << R"([{"name": "alpha", "dir": ")" << folder.string() << R"("}])";
    const std::string light = R"({"appearance": "light", "theme": "nord", "selected": "v2026.1.1"})";
    for (const std::string& settings : {std::string(flat), light}) {
        SCOPED_TRACE(settings);
        look(settings);
        // The failure is told once: each window gets its own.
        std::ofstream(home / "launcher" / ".launcher-update-failed") << "launcher@9.9.8\nthe disk is full\n";
        const auto facts = window("wait-for update-text; wait-for partner-side; reveal update-card; hover sponsor; wait 300",
                                  {{"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"}});
        const auto bottom = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height"); };
        // The card: a plate holding its lines 8 apart, 12 in from its edges,
        // its title in the flat UI type (the window's family, 14 px at 500 on a 20 px line).
        EXPECT_TRUE(facts.shown("update-card-plate"));
        ASSERT_TRUE(facts.element("update-title"));
        EXPECT_EQ(facts.element("update-title")->find("fontFamily")->as_string()->view(), std::string_view("Bricolage Grotesque"));
        EXPECT_EQ(facts.number("update-title", "fontSize"), 14);
        EXPECT_EQ(facts.number("update-title", "fontWeight"), 500);
        EXPECT_EQ(facts.number("update-title", "height"), 20);
        EXPECT_EQ(facts.number("update-title", "y"), facts.number("update-card", "y") + 12);
        EXPECT_EQ(facts.number("update-title", "x"), facts.number("update-card", "x") + 12);
        EXPECT_EQ(facts.number("update-text", "y"), bottom("update-title") + 8);
        EXPECT_EQ(facts.number("download-launcher", "y"), bottom("update-text") + 8);
        // The wrapping row's last line ends 12 above the plate's foot.
        EXPECT_EQ(bottom("update-card"), std::max(bottom("download-launcher"), bottom("dismiss-launcher-update")) + 12);
        EXPECT_EQ(facts.number("partner-side", "y"), bottom("update-card") + 6 + 2);
        EXPECT_EQ(facts.number("sponsor", "y"), bottom("partner-side") + 2);
        EXPECT_EQ(facts.number("discord", "y"), bottom("sponsor") + 2);
        EXPECT_EQ(facts.number("website", "y"), bottom("discord") + 2);
        EXPECT_EQ(facts.number("launcher-version", "y"), bottom("website") + 2);
        // The links in the UI type of the card's title; the notice and the
        // version line in the caption type (the window's family, 12 px on an
        // 18 px line) in the muted colour.
        for (const std::string_view id : {"sponsor-label", "discord-label", "website-label"}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(facts.element(id));
            EXPECT_EQ(facts.element(id)->find("fontFamily")->as_string()->view(), std::string_view("Bricolage Grotesque"));
            EXPECT_EQ(facts.number(id, "fontSize"), 14);
            EXPECT_EQ(facts.number(id, "fontWeight"), 500);
            EXPECT_EQ(facts.number(id, "height"), 20);
        }
        settings::Settings chosen;
        chosen.appearance = settings == light ? shared_enums::Appearance::Light : shared_enums::Appearance::Dark;
        chosen.theme = "nord";
        const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
        for (const std::string_view id : {"update-text", "launcher-version"}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(facts.element(id)->find("fontFamily")->as_string()->view(), std::string_view("Geist"));
            EXPECT_EQ(facts.number(id, "fontSize"), 12);
            EXPECT_EQ(facts.number(id, "fontWeight"), 400);
            const double lines = facts.number(id, "height") - facts.number(id, "topPadding", 0);
            EXPECT_GE(lines, 18);
            EXPECT_EQ(std::fmod(lines, 18), 0) << lines;
            EXPECT_TRUE(facts.colour_near(id, "textColour", palette.text_muted));
        }
        ASSERT_TRUE(facts.shown("sponsor-fade"));
        auto half = palette.hover;
        half.a /= 2;
        EXPECT_TRUE(facts.colour_near("sponsor-fade", "fill", half));
        EXPECT_EQ(facts.number("sponsor-fade", "width"), facts.number("sponsor", "width"));
    }
}

// A flat theme's "INSTANCES", group and "SERVERS" headings are the kit's
// section headers: a 32 px row 8 below what is above it, its label 8 in, in
// the caption type at 600 in the muted colour; the rows beneath are the kit's
// selectable items, 52 px each with no gap, their name and state in the
// kit's sidebar text with a square swatch, plated while selected and given
// the row's hover plate under the pointer.
TEST_F(SideListWindow, TheFlatListIsTheKitsHeadersAndItems) {
    ASSERT_EQ(command({"instance", "create", "Zeta"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "group", "Survival", "Friends"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "group", "Zeta", "Friends"}).exit_code, 0);
    const fs::path folder = home / "srv" / "alpha";
    fs::create_directories(folder);
    std::ofstream(folder / "server.toml") << "[server]\n";
    std::ofstream(home / "launcher" / "servers.json") << R"([{"name": "alpha", "dir": ")" << folder.string() << R"("}])";
    const std::string server = "side-server-" + folder.string();
    for (const auto shade : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = shade == shared_enums::Appearance::Dark;
        const std::string settings = dark ? std::string(flat) : R"({"appearance": "light", "theme": "nord", "selected": "v2026.1.1"})";
        SCOPED_TRACE(settings);
        look(settings);
        settings::Settings chosen;
        chosen.appearance = shade;
        chosen.theme = "nord";
        const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
        const auto facts = window("wait-for side-servers-heading; wait 200");
        const auto bottom = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height"); };
        EXPECT_EQ(facts.text("side-heading-label"), "INSTANCES");
        EXPECT_EQ(facts.text("side-group-Friends-label"), "FRIENDS");
        EXPECT_EQ(facts.text("side-servers-heading-label"), "SERVERS");
        EXPECT_EQ(facts.number("side-heading", "y"), facts.number("sidebar", "y") + 8);
        EXPECT_EQ(facts.number("side-group-Friends", "y"), bottom("side-instance-torvane") + 8);
        for (const std::string_view id : {"side-heading", "side-group-Friends", "side-servers-heading"}) {
            SCOPED_TRACE(id);
            const std::string label = std::string(id) + "-label";
            ASSERT_TRUE(facts.shown(id));
            ASSERT_TRUE(facts.shown(label));
            EXPECT_EQ(facts.number(id, "x"), facts.number("sidebar", "x") + 10);
            EXPECT_EQ(facts.number(id, "width"), 248 - 20);
            EXPECT_EQ(facts.number(id, "height"), 32);
            EXPECT_EQ(facts.number(label, "x"), facts.number(id, "x") + 8);
            EXPECT_EQ(facts.element(label)->find("fontFamily")->as_string()->view(), std::string_view("Bricolage Grotesque"));
            EXPECT_EQ(facts.number(label, "fontSize"), 12);
            EXPECT_EQ(facts.number(label, "fontWeight"), 600);
            EXPECT_TRUE(facts.colour_near(label, "textColour", palette.text_muted));
        }
        EXPECT_EQ(facts.number("side-instance-survival", "y"), bottom("side-group-Friends"));
        EXPECT_EQ(facts.number("side-instance-zeta", "y"), bottom("side-instance-survival")) << "no gap between rows";
        EXPECT_TRUE(facts.shown("side-instance-torvane-plate")) << "the current instance on Home";
        EXPECT_FALSE(facts.shown("side-instance-zeta-plate"));
        // Hovering scrolls the row into view first, so it has a window of its own.
        const auto hovered = window("wait-for side-servers-heading; hover side-instance-survival; wait 300");
        EXPECT_TRUE(hovered.shown("side-instance-survival-fade")) << "the hovered row's plate";
        EXPECT_FALSE(hovered.shown("side-instance-zeta-fade"));
        for (const std::string& row : {std::string("side-instance-survival"), server}) {
            SCOPED_TRACE(row);
            ASSERT_TRUE(facts.shown(row));
            EXPECT_EQ(facts.number(row, "height"), 52);
            const std::string name = row + "-text-name", status = row + "-status", dot = row + "-dot";
            ASSERT_TRUE(facts.shown(name));
            ASSERT_TRUE(facts.shown(status));
            ASSERT_TRUE(facts.shown(dot));
            EXPECT_EQ(facts.number(name, "x"), facts.number(row, "x") + 8 + 36 + 12);
            EXPECT_EQ(facts.element(name)->find("fontFamily")->as_string()->view(), std::string_view("Bricolage Grotesque"));
            EXPECT_EQ(facts.number(name, "fontSize"), 14);
            EXPECT_EQ(facts.number(name, "fontWeight"), 600);
            EXPECT_EQ(facts.number(name, "height"), 20);
            EXPECT_TRUE(facts.colour_near(name, "textColour", palette.text));
            EXPECT_EQ(facts.element(status)->find("fontFamily")->as_string()->view(), std::string_view("Bricolage Grotesque"));
            EXPECT_EQ(facts.number(status, "fontSize"), 12);
            EXPECT_EQ(facts.number(status, "fontWeight"), 400);
            EXPECT_EQ(facts.number(status, "height"), 17);
            EXPECT_TRUE(facts.colour_near(status, "textColour", palette.text_muted));
            EXPECT_EQ(facts.number(dot, "width"), 6);
            EXPECT_EQ(facts.number(dot, "height"), 6);
            EXPECT_EQ(facts.number(status, "x"), facts.number(dot, "x") + 6 + 6);
        }
        EXPECT_TRUE(facts.colour_near("side-instance-survival-dot", "fill", palette.success));
        EXPECT_EQ(facts.number(server + "-icon", "x") + 9 - facts.number(server, "x"), 8 + 18) << "the 36 px box, 8 in";
    }
}

// A flat theme's update buttons are the kit's themed buttons, each a Tab
// stop: "Download again" filled with the accent, "Dismiss" text-only.
TEST_F(SideListWindow, TheFlatUpdateButtonsAreThemedButtons) {
    for (const auto shade : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = shade == shared_enums::Appearance::Dark;
        const std::string settings = dark ? std::string(flat) : R"({"appearance": "light", "theme": "nord"})";
        SCOPED_TRACE(settings);
        look(settings);
        settings::Settings chosen;
        chosen.appearance = shade;
        chosen.theme = "nord";
        const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
        std::ofstream(home / "launcher" / ".launcher-update-failed") << "launcher@9.9.8\nthe disk is full\n";
        const auto facts = window("wait-for download-launcher; reveal update-card; wait 200",
                                  {{"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"}});
        for (const auto& [id, ink] : {std::pair{"download-launcher", palette.on_accent},
                                      std::pair{"dismiss-launcher-update", palette.text_muted}}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(facts.shown(id));
            EXPECT_EQ(facts.number(id, "height"), 34);
            EXPECT_TRUE(facts.element(id)->find("tabStop")) << "Tab reaches it";
            EXPECT_TRUE(facts.colour_near(std::string(id) + "-label", "textColour", ink));
        }
        EXPECT_EQ(facts.text("download-launcher-label"), "Download again");
        EXPECT_EQ(facts.text("dismiss-launcher-update-label"), "Dismiss");
    }
}

// An instance's picture is 38 px in the glass list, centred 27 in; in the
// flat one 36, at the kit's row padding of 8.
TEST_F(SideListWindow, AnInstancesPictureTakesItsLooksSize) {
    const std::string picture = "side-instance-survival-icon-image";
    for (const auto& [settings, size, centre] : {std::tuple{glass, 38.0, 27.0}, std::tuple{flat, 36.0, 8 + 18.0}}) {
        SCOPED_TRACE(settings);
        look(settings);
        const auto facts = window("wait-for " + picture + "; wait 200");
        EXPECT_EQ(facts.number(picture, "width"), size);
        EXPECT_EQ(facts.number(picture, "height"), size);
        const double middle = facts.number(picture, "x") + size / 2 -
                              facts.number("side-instance-survival", "x");
        EXPECT_EQ(middle, centre);
    }
}

// A texture icon fills the glass list's 38 px box on its own, rounded and
// unframed; the flat list keeps the instances page's framed badge of 36 px.
TEST_F(SideListWindow, ATextureIconFillsTheGlassBoxAndIsFramedInTheFlatOne) {
    support::BuildLayout layout;
    // Pure red, so the corners show what the rounding leaves of it.
    layout.extra = {{"assets/minecraft/textures/block/grass_block.png",
                     support::png_bytes(16, 16, [](std::uint32_t, std::uint32_t) { return 0xFF0000FFu; })}};
    support::lay_out_build(home / "launcher/versions", "v2026.1.1", layout);
    ASSERT_EQ(command({"instance", "create", "Planks"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "icon", "Planks", "grass_block"}).exit_code, 0);
    const std::string picture = "side-instance-planks-icon-image";
    struct Case {
        std::string_view settings;
        double size;
        bool framed;
        double centre;
    };
    for (const auto& c : {Case{glass, 38, false, 27}, Case{flat, 36 - 8, true, 8 + 18}}) {
        SCOPED_TRACE(c.settings);
        look(c.settings);
        const auto facts = window("wait-for " + picture + (c.framed ? "" : "; wait-for side-instance-planks-icon-rounded") +
                                  "; wait 200");
        EXPECT_EQ(facts.number(picture, "width"), c.size);
        EXPECT_EQ(facts.number(picture, "height"), c.size);
        EXPECT_EQ(facts.shown("side-instance-planks-icon-frame"), c.framed);
        EXPECT_EQ(facts.number(picture, "x") + c.size / 2 - facts.number("side-instance-planks", "x"), c.centre);
        if (c.framed) continue;
        // Radius 10 of 38: the corner pixel is the row's, the middle the texture's.
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const auto at = window_test::colour_in(*shot);
        const double x = facts.number(picture, "x"), y = facts.number(picture, "y");
        EXPECT_EQ(at(x + 19, y + 19), (std::array<int, 3>{255, 0, 0}));
        EXPECT_NE(at(x + 1, y + 1), (std::array<int, 3>{255, 0, 0})) << "the corner is rounded off";
    }
}

// A colour icon in the flat list is its colour edged by the badge's 2 px border.
TEST_F(SideListWindow, AColourIconIsEdgedByTheBadgesBorder) {
    ASSERT_EQ(command({"instance", "create", "Orange"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "icon", "Orange", "#ff8800"}).exit_code, 0);
    const std::string tile = "side-instance-orange-icon-tile";
    {
        look(flat);
        const auto facts = window("wait-for " + tile + "; wait 200");
        ASSERT_TRUE(facts.element(tile));
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const auto at = window_test::colour_in(*shot);
        const double x = facts.number(tile, "x"), y = facts.number(tile, "y"), side = facts.number(tile, "height");
        EXPECT_EQ(at(x + 5, y + side / 2), (std::array<int, 3>{255, 136, 0})) << "the colour inside";
        EXPECT_NE(at(x + 0.5, y + side / 2), (std::array<int, 3>{255, 136, 0})) << "the border at its edge";
        // Square as the flat initial badge it stands beside: the corner is border too.
        EXPECT_EQ(at(x + 0.5, y + 0.5), at(x + 0.5, y + side / 2)) << "a square corner";
    }
}

// The flat list's instance with nothing to draw (a texture nowhere to be
// found) shows the instance pages' initial badge, not the glass letter tile.
TEST_F(SideListWindow, TheFlatListFallsBackToTheInitialBadge) {
    ASSERT_EQ(command({"instance", "create", "Cobble"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "icon", "Cobble", "#000002"}).exit_code, 0);
    auto stored = support::read_file(home / "launcher/instances.json");
    const std::string colour = R"("colour": "#000002")";
    stored.replace(stored.find(colour), colour.size(), R"("texture": "no_such_block")");
    std::ofstream(home / "launcher/instances.json") << stored;
    look(flat);
    const auto facts = window("wait-for side-instance-cobble-badge; wait 200");
    EXPECT_FALSE(facts.shown("side-instance-cobble-tile"));
    EXPECT_EQ(facts.text("side-instance-cobble-badge-initial"), "C");
    EXPECT_EQ(facts.number("side-instance-cobble-badge-initial", "fontWeight"), 700);
    EXPECT_EQ(facts.number("side-instance-cobble-badge", "width"), 36);
}

// The flat list selects the current instance on Home alone; the glass one on
// every page.
TEST_F(SideListWindow, TheFlatListSelectsTheCurrentInstanceOnlyOnHome) {
    look(flat);
    EXPECT_TRUE(window("wait-for side-instance-torvane").shown("side-instance-torvane-plate"));
    const auto settings = window("click nav-Settings; wait 300; wait 200");
    EXPECT_FALSE(settings.shown("side-instance-torvane-plate"));
}

// A flat theme's list is one column from the top bar's top to the window's
// foot at its left edge, "add-instance" 2 px under its heading; the glass
// panel floats 14 px in with the button on the heading's line.
TEST_F(SideListWindow, TheFlatListRunsTheWindowsHeight) {
    struct Case {
        std::string_view settings;
        double inset;
        bool button_under;
    };
    const std::string light = R"({"appearance": "light", "theme": "nord", "selected": "v2026.1.1"})";
    for (const auto& c : {Case{flat, 0, true}, Case{light, 0, true}, Case{glass, 14, false}}) {
        SCOPED_TRACE(c.settings);
        look(c.settings);
        const auto facts = window("wait-for add-instance; wait 200");
        EXPECT_EQ(facts.number("sidebar", "x"), c.inset);
        EXPECT_EQ(facts.number("sidebar", "y"), facts.number("top-bar", "y"));
        EXPECT_EQ(facts.number("sidebar", "y") + facts.number("sidebar", "height"), 760 - c.inset);
        EXPECT_EQ(facts.number("sidebar", "width"), 248);
        const double heading_bottom = facts.number("side-heading", "y") + facts.number("side-heading", "height");
        if (c.button_under) {
            EXPECT_EQ(facts.number("add-instance", "y"), heading_bottom + 2);
            EXPECT_EQ(facts.number("add-instance", "x"), facts.number("side-heading", "x"));
        } else {
            EXPECT_LT(facts.number("add-instance", "y"), heading_bottom);
        }
    }
}

// The flat list scrolls as a whole, its foot with it; the glass one keeps its
// foot in place and scrolls its rows.
TEST_F(SideListWindow, TheFlatListScrollsAsAWhole) {
    for (const char* name : {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11"})
        ASSERT_EQ(command({"instance", "create", name}).exit_code, 0);
    struct Case {
        std::string_view settings;
        bool foot_moves;
    };
    for (const auto& c : {Case{flat, true}, Case{glass, false}}) {
        SCOPED_TRACE(c.settings);
        look(c.settings);
        const auto still = window("wait-for launcher-version; wait 200");
        const auto scrolled = window("wait-for launcher-version; wheel side-list -3000; wait 300");
        const double before = still.number("launcher-version", "y"), after = scrolled.number("launcher-version", "y");
        if (c.foot_moves) {
            EXPECT_GT(before, 760) << "below the window until the list scrolls";
            EXPECT_LT(after, before);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

// A port draws the mark of the loader its pack names, whatever its case; a
// loader the launcher has no mark for leaves it to the instance's own marks.
TEST_F(SideListWindow, APortShowsItsPacksLoaderMark) {
    const std::pair<const char*, const char*> packs[] = {{"mix", "NeoForge"}, {"lite", "liteloader"}};
    for (const auto& [name, loader] : packs) {
        fs::create_directories(home / "game" / "ports" / name);
        std::ofstream(home / "game" / "ports" / name / "pack.json")
            << fmt::format(R"({{"name": "{}", "format": "mrpack", "minecraft": "1.21.4", "loader": "{}",
                             "loader_version": "1", "files": [], "overrides": {{}}}})", name, loader);
    }
    look(flat);
    const auto facts = window("wait-for side-instance-port:mix-icon-image; wait-for side-instance-port:lite-icon-image; wait 200");
    const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    const auto at = window_test::colour_in(*shot);
    const auto middle = [&](const std::string& id) {
        return at(facts.number(id, "x") + facts.number(id, "width") / 2, facts.number(id, "y") + facts.number(id, "height") / 2);
    };
    const auto mix = middle("side-instance-port:mix-icon-image"), lite = middle("side-instance-port:lite-icon-image");
    EXPECT_NE(mix, lite) << "NeoForge's mark, not the one a loader without a mark falls back to";
    EXPECT_GT(mix[0], mix[2]) << "the NeoForge mark's warm middle";
}

// A port's row opens the Mods page's modpacks listing with that port shown
// and selected; the instance chosen before stays chosen.
TEST_F(SideListWindow, APortsRowOpensItOnTheModsPage) {
    fs::create_directories(home / "game" / "ports" / "atlas");
    std::ofstream(home / "game" / "ports" / "atlas" / "pack.json")
        << R"({"name": "Atlas", "format": "mrpack", "minecraft": "1.21.4", "loader": "fabric",
               "loader_version": "0.16.9", "files": [], "overrides": {}})";
    look(glass);
    const auto facts = window("wait-for side-instance-port:atlas; click side-instance-port:atlas; wait 300");
    EXPECT_EQ(facts.text("shown-page"), "Mods");
    EXPECT_EQ(facts.text("side-instance-port:atlas-status"), "Minecraft 1.21.4  \u00b7  fabric 0.16.9  \u00b7  0 files");
    const auto stored = support::read_file(home / "launcher" / "settings.json");
    EXPECT_EQ(stored.find("port:atlas"), std::string::npos) << stored;
}

}  // namespace
