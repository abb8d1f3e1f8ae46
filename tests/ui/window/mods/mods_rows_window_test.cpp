// The Mods page's rows as the kit draws them, in both looks: an installed
// item is the kit's setting card with its actions in their order (Update, the
// switch, Open folder, Remove) and its lines in their inks, 8 px from the
// next; a flat result row's Page and Install are the kit's themed buttons,
// each a Tab stop, beside the verdict's status pill; a data pack's chosen
// world is the secondary button in an accent frame, the others text only.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

struct ModsRows : ::testing::Test {
    support::TempDir home;
    torvane_mods::Index registry_index = rf::index({});

    // The registry's "ore" at 1.0, with a file to install.
    void SetUp() override {
        const auto file = home / "ore-1.0.tvmod";
        rf::write_zip(file, {{"torvane-mod.toml",
                              "id = \"ore\"\nname = \"ore\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = "
                              "[\"registries\"]\n",
                              true}});
        rf::publish_client_mod(registry_index, home.path(), "ore", "1.0", file);
        rf::write_file(home / "index.json", rf::index_text(registry_index));
    }
    void settings(std::string_view text) const {
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << text;
    }
    window_test::GrabFacts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    {"TORVANE_MOD_INDEX", (home / "index.json").string()},
                    {"TORVANE_LAUNCHER_PAGE", "mods"}});
        window_test::make_headless(env, home / "grab", steps);
        for (const auto& [name, value] : extra) env[name] = value;
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        for (const char* complaint : {"Unable to assign", "ReferenceError", "TypeError", "will not function"})
            EXPECT_EQ(ran.err.find(complaint), std::string::npos) << ran.err;
        return {window_test::checked_facts(ran, home / "grab")};
    }
};

// The two looks a page of both is checked in, with a grab name each.
const std::pair<const char*, const char*> looks[] = {{R"({"appearance": "dark"})", "dark-glass"},
                                                     {R"({"appearance": "light", "theme": "nord"})", "nord-light"}};

std::string shot(std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("mods-rows-{}.png", name)).string();
}

double right_of(const window_test::GrabFacts& facts, const std::string& id) {
    return facts.number(id, "x") + facts.number(id, "width");
}

// A native bundle of the registry with an update waiting and a part that did
// not port, beside a mod ported from Modrinth: both rows are setting cards
// with the 40 px badge; the first holds Update, its switch, Open folder and
// Remove left to right, the second only Remove.
TEST_F(ModsRows, InstalledRowsAreSettingCardsWithTheirActionsInOrder) {
    fs::create_directories(home / "game");
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "0.9",
         "number": "0.9", "file": "torvane-native-mods/ore.tvnmod", "checksum": "SHA-256:00", "page": "",
         "skipped": ["a recipe"]},
        {"source": "modrinth", "project": "AANobbMI", "slug": "sodium", "title": "Sodium", "kind": "mod",
         "version": "v1", "number": "0.6", "file": "torvane-mods/sodium.tvmod", "checksum": "00", "page": ""},
        {"source": "modrinth", "project": "glow", "slug": "glow", "title": "Glow", "kind": "mod",
         "version": "v2", "number": "2.0", "file": "torvane-mods/glow.tvmod", "checksum": "", "page": ""}]})";
    for (const auto& [look, name] : looks) {
        SCOPED_TRACE(name);
        settings(look);
        const auto facts = window("resize 1199 900; wait-for mods-update-ore-label Update to 1.0; reveal mods-installed-title; "
                                  "hover mods-search; wait 200; grab " + shot(std::string("installed-") + name));
        for (const char* row : {"mods-installed-ore", "mods-installed-AANobbMI"}) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(facts.shown(std::string(row) + "-leading")) << "the card's leading badge";
            EXPECT_EQ(facts.number(std::string(row) + "-badge", "width"), 40);
        }
        EXPECT_EQ(facts.text("mods-installed-ore-title"), "Ore");
        EXPECT_EQ(facts.text("mods-installed-AANobbMI-badge-initial"), "S");
        // Update, the switch, Open folder, Remove.
        const char* order[] = {"mods-update-ore", "mods-switch-ore", "mods-folder-ore", "mods-remove-ore"};
        for (std::size_t i = 0; i < std::size(order); ++i) ASSERT_TRUE(facts.shown(order[i])) << order[i];
        for (std::size_t i = 1; i < std::size(order); ++i)
            EXPECT_NEAR(facts.number(order[i], "x"), right_of(facts, order[i - 1]) + 8, 0.5) << order[i];
        EXPECT_FALSE(facts.shown("mods-switch-AANobbMI")) << "a Modrinth mod in a Torvane instance has no switch";
        EXPECT_FALSE(facts.shown("mods-folder-AANobbMI"));
        EXPECT_TRUE(facts.shown("mods-remove-AANobbMI"));
        // "Installed in {instance}" in full ink, what did not port in 75 %, the checksum in the mono face.
        EXPECT_EQ(facts.text("mods-installed-ore-line-0"), "Installed in Torvane");
        EXPECT_NEAR(facts.number("mods-installed-ore-line-0", "textAlpha"), 1, 0.01);
        EXPECT_EQ(facts.text("mods-installed-ore-line-1"), "Not ported: a recipe");
        EXPECT_NEAR(facts.number("mods-installed-ore-line-1", "textAlpha"), 0.75, 0.01);
        EXPECT_EQ(facts.element("mods-installed-ore-checksum")->find("fontFamily")->as_string()->view(), "Geist Mono");
        // An entry without a checksum still has its line, with nothing after "checked: ".
        EXPECT_TRUE(facts.shown("mods-installed-glow-checksum"));
        EXPECT_EQ(facts.text("mods-installed-glow-checksum"), "checked: ");
        EXPECT_EQ(facts.text("mods-installed-ore-detail"),
                  "0.9 \u00b7 torvane-native-mods/ore.tvnmod");
        // 8 px between the rows.
        const double first_end = facts.number("mods-installed-ore", "y") + facts.number("mods-installed-ore", "height");
        EXPECT_NEAR(facts.number("mods-installed-AANobbMI", "y") - first_end, 8, 0.5);
        // The header's "Installed" is the small label in the muted colour.
        EXPECT_EQ(facts.text("mods-installed-title"), "Installed");
    }
    // In a narrow window the section narrows: the actions go on in a second
    // line, and the texts keep a readable column.
    settings(looks[0].first);
    const auto narrow = window("resize 960 900; wait-for mods-update-ore-label Update to 1.0; reveal mods-installed-title; "
                               "grab " + shot("installed-narrow-dark-glass"));
    EXPECT_GE(narrow.number("mods-installed-ore-description", "width"), 160);
    EXPECT_GT(narrow.number("mods-remove-ore", "y"), narrow.number("mods-update-ore", "y")) << "a second line";
    EXPECT_LE(right_of(narrow, "mods-remove-ore"), right_of(narrow, "mods-installed-ore"));
}

// A data pack goes into a world: of two, the first is chosen, its button the
// secondary one framed in the accent colour, the other text only; both are
// Tab stops, and a click moves the frame.
TEST_F(ModsRows, TheChosenWorldIsFramedInTheAccentColour) {
    for (const char* name : {"Alpha", "Beta"}) {
        fs::create_directories(home / "game" / "saves" / name);
        std::ofstream(home / "game" / "saves" / name / "level.dat") << "x";
    }
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/search", support::Reply{.body = R"({"hits": [], "offset": 0, "limit": 20, "total_hits": 0})"});
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}});
    const std::map<std::string, std::string> page = {{"TORVANE_LAUNCHER_PAGE", "datapacks"},
                                                     {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}};
    for (const auto& [look, name] : looks) {
        SCOPED_TRACE(name);
        settings(look);
        const auto facts = window("resize 1280 760; wait-for mods-world-1; grab " + shot(std::string("worlds-") + name), page);
        // The line and the worlds are one element, 8 px apart.
        EXPECT_NEAR(facts.number("mods-world-0", "y") -
                        (facts.number("mods-target", "y") + facts.number("mods-target", "height")),
                    8, 0.5);
        EXPECT_EQ(facts.number("mods-target", "fontSize"), 12);
        ASSERT_TRUE(facts.shown("mods-world-0-accent"));
        EXPECT_FALSE(facts.shown("mods-world-1-accent"));
        EXPECT_EQ(facts.number("mods-world-0-accent", "borderAlpha"), 1);
        EXPECT_EQ(facts.number("mods-world-0-accent", "fillAlpha"), 0);
        EXPECT_GT(facts.number("mods-world-0-face", "fillAlpha"), 0) << "secondary";
        EXPECT_EQ(facts.number("mods-world-1-face", "fillAlpha"), 0) << "text only";
        for (const char* world : {"mods-world-0", "mods-world-1"}) EXPECT_TRUE(facts.element(world)->find("tabStop")) << world;
        const auto moved = window("resize 1280 760; wait-for mods-world-1; click mods-world-1; wait-for mods-world-1-accent", page);
        EXPECT_TRUE(moved.shown("mods-world-1-accent"));
        EXPECT_FALSE(moved.shown("mods-world-0-accent"));
    }
    // The accent frame is the look's accent colour.
    const auto accent = window("resize 1280 760; wait-for mods-world-0-accent", page);
    EXPECT_NE(accent.element("mods-world-0-accent")->find("borderColour")->as_string()->view(),
              accent.element("mods-world-1-face")->find("borderColour")->as_string()->view());
    // A modpack installs as an instance of its own: no line says where, in either look.
    for (const auto& [look, name] : looks) {
        SCOPED_TRACE(name);
        settings(look);
        const auto packs = window("resize 1280 760; wait-for mods-search; wait 500",
                                  {{"TORVANE_LAUNCHER_PAGE", "modpacks"}, {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        EXPECT_FALSE(packs.shown("mods-target")) << packs.text("mods-target");
    }
}

// A flat result row of Modrinth's: the header holds the 56 px badge and the
// title; the status pill leads the actions with its dot; "Page" is the
// text-only themed button and "Install" the secondary one, each a Tab stop
// whose Enter acts as its click does.
TEST_F(ModsRows, AFlatResultRowsButtonsAreTheKitsAndTakeTheKeyboard) {
    using namespace std::chrono_literals;
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/search", support::Reply{.body = R"({"hits": [
        {"project_id": "glow", "slug": "glow", "title": "Glow", "description": "A soft glow.", "author": "Ann",
         "downloads": 1200, "project_type": "resourcepack", "categories": [], "versions": ["26.3"]},
        {"project_id": "dusk", "slug": "dusk", "title": "Dusk", "description": "Evening light.", "author": "Bo",
         "downloads": 30, "project_type": "resourcepack", "categories": [], "versions": ["26.3"]}],
        "offset": 0, "limit": 20, "total_hits": 2})"});
    // A project's answer comes late, and is no project.
    modrinth.route_prefix("GET", "/v2/project/", [](const support::LoggedRequest&) {
        return support::Reply{.body = "[]", .chunk = 1, .delay = 2s};
    });
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}});
    const std::map<std::string, std::string> page = {{"TORVANE_LAUNCHER_PAGE", "resourcepacks"},
                                                     {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}};
    for (const char* look : {R"({"appearance": "dark", "theme": "nord"})", R"({"appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(look);
        settings(look);
        const auto facts = window("resize 1280 760; wait-for mods-install-glow; hover mods-search; wait 200; grab " +
                                      shot(std::string("result-") + (std::string_view(look).find("dark") != std::string_view::npos ? "nord-dark" : "nord-light")),
                                  page);
        EXPECT_EQ(facts.number("mods-badge-glow", "width"), 56);
        EXPECT_EQ(facts.text("mods-title-glow"), "Glow");
        EXPECT_EQ(facts.element("mods-title-glow")->find("fontFamily")->as_string()->view(), "Bricolage Grotesque");
        EXPECT_GE(facts.number("mods-badge-glow", "x"), facts.number("mods-open-glow", "x"));
        EXPECT_LT(right_of(facts, "mods-badge-glow"), facts.number("mods-title-glow", "x")) << "the title after the icon";
        EXPECT_TRUE(facts.shown("mods-verdict-glow-dot"));
        EXPECT_EQ(facts.element("mods-verdict-glow-label")->find("fontFamily")->as_string()->view(), "Bricolage Grotesque");
        EXPECT_EQ(facts.number("mods-verdict-glow", "height"), 22);
        ASSERT_TRUE(facts.shown("mods-page-glow"));
        EXPECT_EQ(facts.text("mods-page-glow-label"), "Page");
        EXPECT_EQ(facts.number("mods-page-glow-face", "fillAlpha"), 0) << "text only";
        EXPECT_GT(facts.number("mods-install-glow-face", "fillAlpha"), 0) << "secondary";
        EXPECT_EQ(facts.text("mods-install-glow-label"), "Install");
        for (const char* id : {"mods-page-glow", "mods-install-glow"}) EXPECT_TRUE(facts.element(id)->find("tabStop")) << id;
        // Left to right: the pill, Page, Install.
        EXPECT_LT(right_of(facts, "mods-verdict-glow"), facts.number("mods-page-glow", "x"));
        EXPECT_LT(right_of(facts, "mods-page-glow"), facts.number("mods-install-glow", "x"));
    }
    // Enter on the focused Install starts the install: while it runs the row
    // says "Installing" and every other Install is faded; Modrinth knows no
    // such project, so it ends in the status line's problem.
    const fs::path mid = home / "mid";
    const auto entered = window("resize 1280 760; wait-for mods-install-dusk; focus mods-install-glow; key Return; "
                                "wait-for mods-state-glow Installing; grab-facts " + mid.string() +
                                    "; wait-for mods-problem-text",
                                page);
    EXPECT_TRUE(entered.shown("mods-problem"));
    const auto read = json::parse(support::read_file(mid / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts running{*read};
    EXPECT_NEAR(running.opacity("mods-install-dusk"), 0.4, 0.01);
    EXPECT_FALSE(running.shown("mods-install-glow"));
}

}  // namespace
