// The selected port's list of mods on the modpacks page, over ports written
// straight into the game folder: each mod a setting row of the kit (the glass
// settings row, the flat look's card) with its status as the small label, in
// status and key order, and a long list culled against the page's view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "appearance/appearance.hpp"
#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

struct PackMods : ::testing::Test {
    support::TempDir home;
    // The page also searches Modrinth for packs to add: answered here with none.
    support::FakeHttp modrinth;

    void SetUp() override {
        modrinth.route("GET", "/v2/search",
                       support::Reply{.body = R"({"hits": [], "offset": 0, "limit": 20, "total_hits": 0})"});
        registry_fixture::write_file(home / "index.json", registry_fixture::index_text(registry_fixture::index({})));
        fs::create_directories(home / "launcher");
    }
    // A port named Stones whose inventory holds `rows` (JSON objects, in stored order).
    void port(const std::string& rows) const {
        const auto folder = home / "game" / "ports" / "stones";
        fs::create_directories(folder);
        std::ofstream(folder / "pack.json") << R"({"name": "Stones", "format": "mrpack", "minecraft": "1.21.1",
            "loader": "fabric", "loader_version": "0.16.10", "files": [], "overrides": {}})";
        std::ofstream(folder / "coverage.json") << "[" << rows << "]";
    }
    window_test::GrabFacts window(std::string_view settings, const std::string& steps) const {
        std::ofstream(home / "launcher" / "settings.json") << settings;
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    {"TORVANE_ENDPOINT_OVERRIDES",
                     support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}}).string()},
                    {"TORVANE_MOD_INDEX", (home / "index.json").string()},
                    {"TORVANE_LAUNCHER_PAGE", "modpacks"}});
        return {window_test::headless_window(std::move(env), home / "grab", "resize 1280 900; " + steps, {},
                                             {.binding_loops = true, .absent = {".qml"}})};
    }
};

std::string row(std::string_view key, std::string_view name, std::string_view status, std::string_view plain = "",
                int waiting = 0) {
    return fmt::format(R"({{"key": "{}", "name": "{}", "class": "content", "tier": "data", "license": "MIT",
        "license_kind": "open", "status": "{}", "reason": "blocks and items", "plain": "{}", "waiting": {}}})",
                       key, name, status, plain, waiting);
}

std::string shot(std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("pack-mods-{}.png", name)).string();
}

struct Look {
    const char* settings;
    const char* name;
    bool glass;
    bool dark;
};
constexpr Look looks[] = {{R"({"appearance": "dark"})", "glass-dark", true, true},
                          {R"({"appearance": "light"})", "glass-light", true, false},
                          {R"({"appearance": "dark", "theme": "nord"})", "nord-dark", false, true},
                          {R"({"appearance": "light", "theme": "nord"})", "nord-light", false, false}};

appearance::Palette palette_of(const Look& look) {
    settings::Settings chosen;
    chosen.appearance = look.dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light;
    if (!look.glass) chosen.theme = "nord";
    return appearance::compute_palette(
        chosen, look.dark ? appearance::WindowAppearance::Dark : appearance::WindowAppearance::Light, std::nullopt);
}

// Five mods stored out of order: listed by status (Ported first), then by
// key; a name that is not the key carries the key in parentheses after two
// blanks; the plain words, with the sentence about the mods a row waits for,
// stand 2 px over the detail line in the secondary colour; the status word is
// the look's small label in its status colour.
TEST_F(PackMods, EachModIsTheKitsSettingRowInStatusAndKeyOrder) {
    port(row("zeta", "Zeta", "ported") + "," + row("beta", "beta", "not-needed") + "," +
         row("glow", "glow", "partial", "Its blocks come over.", 3) + "," + row("alpha", "", "not-yet") + "," +
         row("stone_bridges", "Stone Bridges", "ported"));
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const auto facts = window(look.settings, "wait-for pack-detail-title Stones; wait-for pack-mod-4-status; "
                                                 "reveal pack-mod-2; grab " + shot(look.name));
        const auto palette = palette_of(look);
        const std::string titles[] = {"Stone Bridges  (stone_bridges)", "Zeta  (zeta)", "glow", "alpha", "beta"};
        const std::string words[] = {"Ported", "Ported", "Partial", "Not yet", "Not needed"};
        const colour::Hsla inks[] = {palette.success, palette.success, palette.accent_text, palette.text_secondary,
                                     palette.text_muted};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const std::string id = fmt::format("pack-mod-{}", i);
            ASSERT_TRUE(facts.shown(id));
            EXPECT_EQ(facts.text(id + "-title"), titles[i]);
            EXPECT_EQ(facts.text(id + "-status"), words[i]);
            EXPECT_EQ(facts.number(id + "-status", "fontSize"), look.glass ? 13 : 11) << "the small label";
            EXPECT_EQ(facts.number(id + "-status", "fontWeight"), look.glass ? 500 : 400);
            EXPECT_TRUE(facts.colour_near(id + "-status", "textColour", inks[i]));
            // The glass settings row's label column; the flat look's card with its 16 px title.
            EXPECT_EQ(facts.shown(id + "-labels"), look.glass);
            EXPECT_EQ(facts.number(id + "-title", "fontSize"), look.glass ? 15 : 16);
        }
        EXPECT_EQ(facts.text("pack-mod-0-description"), "content \u00B7 data \u00B7 MIT: blocks and items");
        EXPECT_FALSE(facts.element("pack-mod-0-plain")) << "no plain words: the detail line alone";
        EXPECT_EQ(facts.text("pack-mod-2-plain"),
                  "Its blocks come over. It also waits for 3 mods it depends on that are not ported yet.");
        EXPECT_TRUE(facts.colour_near("pack-mod-2-plain", "textColour", palette.text_secondary));
        // Under the title as the row's description stands: 4 px in the glass row's label column, 2 in the card.
        EXPECT_EQ(facts.number("pack-mod-2-plain", "y"),
                  facts.number("pack-mod-2-title", "y") + facts.number("pack-mod-2-title", "height") + (look.glass ? 4 : 2));
        EXPECT_EQ(facts.text("pack-mod-2-detail"), "content \u00B7 data \u00B7 MIT: blocks and items");
        EXPECT_EQ(facts.number("pack-mod-2-detail", "y"),
                  facts.number("pack-mod-2-plain", "y") + facts.number("pack-mod-2-plain", "height") + 2);
        // The list's 8 px between rows in both looks, the flat card's own margin left out.
        EXPECT_EQ(facts.number("pack-mod-1", "y"), facts.number("pack-mod-0", "y") + facts.number("pack-mod-0", "height") + 8);
    }
}

// A port of 80 mods builds only the rows near the page's view: the rest are
// spacers of their height; revealing the last row builds it and lets the
// first go. A filter with no rows of its status empties the list.
TEST_F(PackMods, ALongListBuildsOnlyTheRowsNearTheView) {
    std::string rows;
    for (int i = 0; i < 80; ++i) rows += (i ? "," : "") + row(fmt::format("mod_{:02}", i), fmt::format("mod_{:02}", i), "not-yet");
    port(rows);
    const auto spacers = [](const window_test::GrabFacts& facts) {
        double height = 0;
        for (const auto& e : *facts.grab.find("elements")->as_array())
            if (std::string_view(e.find("id")->as_string()->view()).starts_with("pack-mods-gap-"))
                height += facts.number(e.find("id")->as_string()->view(), "height");
        return height;
    };
    for (const auto& look : {looks[0], looks[2]}) {
        SCOPED_TRACE(look.name);
        auto facts = window(look.settings, "wait-for pack-detail-title Stones; reveal pack-mod-0; wait-for pack-mod-0-status");
        EXPECT_TRUE(facts.shown("pack-mod-0"));
        EXPECT_FALSE(facts.element("pack-mod-79")) << "a row far below the view is not built";
        EXPECT_GT(spacers(facts), 20 * 64) << "it stands in a spacer of the rows' height";
        facts = window(look.settings, "wait-for pack-detail-title Stones; reveal pack-mod-79; wait-for pack-mod-79-status");
        EXPECT_TRUE(facts.shown("pack-mod-79"));
        EXPECT_FALSE(facts.element("pack-mod-0"));
        facts = window(look.settings, "wait-for pack-detail-title Stones; reveal pack-mod-0; wait-for pack-mod-0; "
                                      "reveal pack-filter-Partial; click pack-filter-Partial; wait-gone pack-mod-0");
        EXPECT_FALSE(facts.element("pack-mod-0"));
        EXPECT_EQ(spacers(facts), 0);
        EXPECT_EQ(facts.text("pack-tile-2-count"), "80") << "the tiles still count every row";
    }
}

}  // namespace
