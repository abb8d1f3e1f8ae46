// A project's page on the Mods page, against a Modrinth stand-in on
// loopback, in both looks: the port check's verdict, its message and its
// lists in the kit's text styles, the page's buttons the kit's themed ones,
// its notes and failures, the gallery on the kit's cards, and the versions
// culled against the page's view.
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
#include "platform/digest.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"

namespace fs = std::filesystem;

namespace {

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

std::string family_of(const window_test::GrabFacts& facts, std::string_view id) {
    const auto* e = facts.element(id);
    const auto* f = e ? e->find("fontFamily") : nullptr;
    return f && f->as_string() ? std::string(f->as_string()->view()) : std::string();
}

std::string shot(std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("project-page-{}.png", name)).string();
}

struct ProjectPage : ::testing::Test {
    support::TempDir home;
    support::FakeHttp modrinth;

    void SetUp() override {
        registry_fixture::write_file(home / "index.json", registry_fixture::index_text(registry_fixture::index({})));
        fs::create_directories(home / "launcher");
    }
    // Modrinth's search finding the one project `hit` (a JSON object).
    void found(const std::string& hit) {
        modrinth.route("GET", "/v2/search",
                       support::Reply{.body = R"({"hits": [)" + hit + R"(], "offset": 0, "limit": 20, "total_hits": 1})"});
    }
    // The page of `project` opened as the window starts, in `look`.
    window_test::GrabFacts window(const Look& look, std::string_view project, const std::string& steps,
                                  std::string_view page = "mods") const {
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    {"TORVANE_ENDPOINT_OVERRIDES",
                     support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")},
                                                                     {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}})
                         .string()},
                    {"TORVANE_MOD_INDEX", (home / "index.json").string()},
                    {"TORVANE_LAUNCHER_PAGE", std::string(page)},
                    {"TORVANE_LAUNCHER_PROJECT", std::string(project)}});
        return {window_test::headless_window(std::move(env), home / "grab", "resize 1280 900; " + steps, {},
                                             {.binding_loops = true, .absent = {".qml"}})};
    }
};

// A mod whose jar ports in part, its details failing to load: the verdict
// word is the look's small label in the warning colour, the message under it
// in the "ui" style, the two lists each a small label over caption lines 2 px
// apart; Back and Install are the kit's themed buttons, Tab stops both; the
// Description tab shows the failure in the kit's info box.
TEST_F(ProjectPage, APartlyPortingModInTheKitsTextStyles) {
    const auto jar = support::write_zip(
        {{"fabric.mod.json", R"({"schemaVersion": 1, "id": "gems", "version": "1.0", "license": "MIT"})"},
         {"data/gems/recipe/odd.json", R"({"type": "gems:infuse"})"},
         {"assets/gems/models/item/gem.json", R"({"parent": "item/generated"})"}});
    found(R"({"project_id": "GG", "slug": "gems", "title": "Gems", "description": "Shiny gems.", "author": "Ann",
              "downloads": 900, "project_type": "mod", "categories": ["fabric"], "versions": ["26.3"]})");
    modrinth.route("GET", "/v2/project/GG",
                   support::Reply{.body = R"({"id": "GG", "slug": "gems", "title": "Gems", "project_type": "mod",
                       "game_versions": ["26.3"], "loaders": ["fabric"]})"});
    modrinth.route("GET", "/v2/project/GG/version",
                   support::Reply{.body = fmt::format(
                                      R"([{{"id": "GG1", "version_number": "1.0", "date_published": "2026-01-01T00:00:00Z",
                                          "game_versions": ["26.3"], "loaders": ["fabric"], "dependencies": [],
                                          "files": [{{"url": "https://cdn.modrinth.com/data/gems-1.0.jar",
                                          "filename": "gems-1.0.jar", "primary": true, "size": {},
                                          "hashes": {{"sha512": "{}"}}}}]}}])",
                                      jar.size(), platform::digest::hex_of(platform::digest::Algorithm::sha512, jar))});
    modrinth.route("GET", "/cdn/data/gems-1.0.jar", support::Reply{.body = jar});
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const auto facts = window(look, "GG",
                                  "wait-for mods-source-Modrinth; click mods-source-Modrinth; wait-for mods-project-title Gems; "
                                  "wait-for mods-port-list-1; grab " + shot(std::string("partly-") + look.name));
        const auto palette = palette_of(look);
        // The small label: "Geist" 13 px at weight 500 on 19.5 px in the glass look, "Geist Mono" 11 px on 17 in the flat.
        for (const char* id : {"mods-page-verdict", "mods-port-list-0-label", "mods-port-list-1-label"}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(facts.number(id, "fontSize"), look.glass ? 13 : 11);
            EXPECT_EQ(family_of(facts, id), look.glass ? "Geist" : "Geist Mono");
            EXPECT_NEAR(facts.number(id, "height"), look.glass ? 19.5 : 17, 0.5);
        }
        EXPECT_EQ(facts.text("mods-page-verdict"), "Partly");
        EXPECT_TRUE(facts.colour_near("mods-page-verdict", "textColour", palette.warning));
        EXPECT_EQ(facts.text("mods-page-verdict-message"), "1 item port; not 1 recipe of a type Torvane doesn't have.");
        EXPECT_EQ(facts.number("mods-page-verdict-message", "fontSize"), 14) << "the \"ui\" style";
        EXPECT_EQ(facts.number("mods-page-verdict-message", "fontWeight"), 400);
        EXPECT_EQ(facts.number("mods-page-verdict-message", "height"), 21);
        EXPECT_EQ(facts.text("mods-port-list-0-label"), "Ports");
        EXPECT_EQ(facts.text("mods-port-list-1-label"), "Doesn't port");
        EXPECT_EQ(facts.text("mods-port-list-0-line-0"), "1 item");
        EXPECT_EQ(facts.text("mods-port-list-1-line-0"), "1 recipe of a type Torvane doesn't have");
        for (const char* id : {"mods-port-list-0", "mods-port-list-1"}) {
            SCOPED_TRACE(id);
            const std::string label = std::string(id) + "-label", line = std::string(id) + "-line-0";
            EXPECT_EQ(facts.number(line, "fontSize"), 12) << "a caption";
            EXPECT_EQ(facts.number(line, "height"), 18);
            EXPECT_NEAR(facts.number(line, "y"), facts.number(label, "y") + facts.number(label, "height") + 2, 0.5);
        }
        EXPECT_EQ(facts.number("mods-port-list-1", "x"),
                  facts.number("mods-port-list-0", "x") + facts.number("mods-port-list-0", "width") + 32);
        // The kit's themed buttons: each a Tab stop, Install filled with the accent.
        for (const char* id : {"mods-back", "mods-page-install"}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(facts.element(id));
            EXPECT_TRUE(facts.element(id)->find("tabStop"));
        }
        EXPECT_EQ(facts.text("mods-back-label"), "Back to results");
        EXPECT_EQ(facts.text("mods-page-install-label"), "Install");
        if (!look.glass) {
            EXPECT_TRUE(facts.colour_near("mods-page-install-face", "fill", palette.accent_fill));
        }
        // The checked version's row ends in the same small label, in the muted colour.
        const auto versions = window(look, "GG",
                                     "wait-for mods-source-Modrinth; click mods-source-Modrinth; wait-for mods-project-title Gems; "
                                     "wait-for mods-port-list-1; reveal mods-tab-Versions; click mods-tab-Versions; "
                                     "wait-for mods-version-row-0-verdict Partly; grab " +
                                         shot(std::string("partly-versions-") + look.name));
        const char* verdict = "mods-version-row-0-verdict";
        EXPECT_EQ(versions.number(verdict, "fontSize"), look.glass ? 13 : 11);
        EXPECT_EQ(family_of(versions, verdict), look.glass ? "Geist" : "Geist Mono");
        EXPECT_NEAR(versions.number(verdict, "height"), look.glass ? 19.5 : 17, 0.5);
        EXPECT_TRUE(versions.colour_near(verdict, "textColour", palette.text_muted));
    }
}

// Details and versions that could not be had: each tab tells the failure in
// the kit's info box, and the rest of the page stands without what needed
// the details (the links row).
TEST_F(ProjectPage, AFailedLoadIsToldInTheKitsInfoBox) {
    found(R"({"project_id": "glow", "slug": "glow", "title": "Glow", "description": "A soft glow.", "author": "Ann",
              "downloads": 1200, "project_type": "resourcepack", "categories": [], "versions": ["26.3"]})");
    modrinth.route("GET", "/v2/project/glow", support::Reply{.status = 500, .body = "down"});
    modrinth.route("GET", "/v2/project/glow/members", support::Reply{.status = 500, .body = "down"});
    modrinth.route("GET", "/v2/project/glow/version", support::Reply{.status = 500, .body = "down"});
    for (const auto& look : {looks[1], looks[2]}) {
        SCOPED_TRACE(look.name);
        for (const char* tab : {"Description", "Versions"}) {
            SCOPED_TRACE(tab);
            const auto facts = window(look, "glow",
                                      fmt::format("wait-for mods-project-title Glow; reveal mods-tab-{0}; click mods-tab-{0}; "
                                                  "wait-for mods-project-error; grab {1}",
                                                  tab, shot(fmt::format("failed-{}-{}", tab, look.name))),
                                      "resourcepacks");
            EXPECT_TRUE(facts.shown("mods-project-error-strip")) << "the info box's danger strip";
            EXPECT_NE(facts.text("mods-project-error-text").find("500"), std::string::npos)
                << facts.text("mods-project-error-text");
            EXPECT_FALSE(facts.shown("mods-links"));
            EXPECT_EQ(facts.text("mods-project-author"), "by Ann \u00B7 A soft glow.");
        }
    }
}

// While the versions are asked for, the Versions tab says "Loading…" in the
// "ui" style with 48 px above and below it, in the muted colour; once they
// come, forty rows are culled against the page's view: the first are built,
// the last stand in a spacer, and the page stays where it was scrolled to.
TEST_F(ProjectPage, TheVersionsLoadThenAreCulled) {
    found(R"({"project_id": "glow", "slug": "glow", "title": "Glow", "description": "A soft glow.", "author": "Ann",
              "downloads": 1200, "project_type": "mod", "categories": [], "versions": ["1.21"]})");
    modrinth.route("GET", "/v2/project/glow",
                   support::Reply{.body = R"({"id": "glow", "slug": "glow", "title": "Glow", "project_type": "mod",
                       "body": "Bright.", "gallery": [], "categories": [], "updated": "2026-11-02T10:00:00Z"})"});
    modrinth.route("GET", "/v2/project/glow/members", support::Reply{.body = "[]"});
    std::string versions;
    for (int i = 0; i < 40; ++i)
        versions += fmt::format(R"({}{{"id": "v{}", "version_number": "1.{}", "date_published": "2026-01-{:02}T10:00:00Z",
            "loaders": ["fabric"], "game_versions": ["1.21"], "files": [{{"url": "https://cdn.modrinth.com/g{}.jar",
            "filename": "glow-1.{}.jar", "size": 2300000, "primary": true, "hashes": {{"sha1": "{}"}}}}]}})",
                                i ? "," : "", i, 40 - i, 1 + i % 28, i, 40 - i, std::string(40, 'b'));
    // Three seconds in coming: long enough to see the note.
    modrinth.route("GET", "/v2/project/glow/version",
                   support::Reply{.body = "[" + versions + "]", .chunk = versions.size() / 3 + 1,
                                  .delay = std::chrono::milliseconds(1000)});
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const auto loading = window(look, "glow",
                                    "wait-for mods-source-Modrinth; click mods-source-Modrinth; wait-for mods-project-title Glow; "
                                    "reveal mods-tab-Versions; click mods-tab-Versions; wait-for mods-project-loading");
        EXPECT_EQ(loading.text("mods-project-loading"), "Loading\u2026");
        EXPECT_EQ(loading.number("mods-project-loading", "fontSize"), 14);
        EXPECT_EQ(loading.number("mods-project-loading", "height"), 21 + 2 * 48);
        EXPECT_TRUE(loading.colour_near("mods-project-loading", "textColour", palette_of(look).text_muted));

        const auto culled = window(look, "glow",
                                   "wait-for mods-source-Modrinth; click mods-source-Modrinth; wait-for mods-project-title Glow; "
                                   "reveal mods-tab-Versions; click mods-tab-Versions; wait-for mods-version-row-0; "
                                   "reveal mods-version-row-4; wait 800; grab " + shot(std::string("versions-") + look.name));
        EXPECT_TRUE(culled.shown("mods-version-row-4")) << "the page stays at the rows it was scrolled to";
        EXPECT_LT(culled.number("mods-version-row-4", "y"), 900);
        EXPECT_FALSE(culled.element("mods-version-row-39")) << "a row far below the view is not built";
        // 8 px between one version's card and the next, in either look: the
        // flat card's own margin below it is not added to the list's gap.
        const double first = culled.number("mods-version-0-setting", "y"),
                     height = culled.number("mods-version-0-setting", "height");
        EXPECT_GE(height, 64);
        EXPECT_NEAR(culled.number("mods-version-1-setting", "y") - first, height + 8, 0.5);
        double spacer = 0;
        for (const auto& e : *culled.grab.find("elements")->as_array())
            if (std::string_view(e.find("id")->as_string()->view()).starts_with("mods-version-gap-"))
                spacer += culled.number(e.find("id")->as_string()->view(), "height");
        EXPECT_GT(spacer, 10 * 64) << "the rows below stand in a spacer of their height";
    }
}

// The gallery's picture stands on the kit's card with its caption under it
// in the "caption" style, on the same card; each thumbnail is a rounded box,
// the shown one outlined in the accent; a picture not fetched yet is an empty
// card of its box; the page's links are the kit's themed buttons.
TEST_F(ProjectPage, TheGalleryIsOnTheKitsCards) {
    const std::string cdn = "https://cdn.modrinth.com/data/glow/";
    found(R"({"project_id": "glow", "slug": "glow", "title": "Glow", "description": "A soft glow.", "author": "Ann",
              "downloads": 1200, "project_type": "resourcepack", "categories": [], "versions": ["26.3"]})");
    modrinth.route("GET", "/v2/project/glow",
                   support::Reply{.body = fmt::format(
                                      R"({{"id": "glow", "slug": "glow", "title": "Glow", "project_type": "resourcepack",
                       "body": "Bright.", "categories": [], "updated": "2026-11-02T10:00:00Z", "followers": 4,
                       "source_url": "https://example.com/glow",
                       "gallery": [{{"url": "{0}shot0.png", "featured": true, "title": "Dawn", "ordering": 0}},
                                   {{"url": "{0}shot1.png", "featured": false, "title": "", "ordering": 1}}]}})",
                                      cdn)});
    modrinth.route("GET", "/v2/project/glow/members", support::Reply{.body = "[]"});
    modrinth.route("GET", "/v2/project/glow/version", support::Reply{.body = "[]"});
    // The second picture is gone from its host.
    modrinth.route("GET", "/cdn/data/glow/shot0.png", support::Reply{.body = support::png_bytes(96, 54)});
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const auto facts = window(look, "glow",
                                  "wait-for mods-project-title Glow; reveal mods-tab-Gallery; click mods-tab-Gallery; "
                                  "wait-for mods-shot-picture; wait-for mods-shot-0-picture; reveal mods-shot; grab " +
                                      shot(std::string("gallery-") + look.name),
                                  "resourcepacks");
        const auto palette = palette_of(look);
        // The flat look's card has its bevel strips; the glass card is frost, no fill of its own.
        EXPECT_EQ(facts.shown("mods-shot-strip-top"), !look.glass);
        EXPECT_EQ(facts.text("mods-shot-caption"), "Dawn");
        EXPECT_EQ(facts.number("mods-shot-caption", "fontSize"), 12);
        EXPECT_EQ(facts.number("mods-shot-caption", "height"), 18);
        EXPECT_NEAR(facts.number("mods-shot-caption", "y"),
                    facts.number("mods-shot-picture", "y") + facts.number("mods-shot-picture", "height") + 10, 1)
            << "10 px under the picture";
        EXPECT_LE(facts.number("mods-shot-caption", "y") + 18, facts.number("mods-shot", "y") + facts.number("mods-shot", "height"))
            << "on the picture's card";
        EXPECT_TRUE(facts.colour_near("mods-shot-0-outline", "borderColour", palette.accent_text)) << "the shown picture";
        EXPECT_TRUE(facts.colour_near("mods-shot-1-outline", "borderColour", palette.text_muted)) << "the others, in both looks";
        EXPECT_TRUE(facts.shown("mods-shot-0-picture"));
        EXPECT_FALSE(facts.shown("mods-shot-1-picture")) << "the picture that could not be fetched";
        EXPECT_EQ(facts.text("mods-shot-counter"), "1 / 2");
        EXPECT_EQ(facts.number("mods-shot-counter", "fontSize"), 12);
        // The links: text-only themed buttons, each a Tab stop.
        ASSERT_TRUE(facts.element("mods-link-page"));
        EXPECT_TRUE(facts.element("mods-link-page")->find("tabStop"));
        EXPECT_EQ(facts.text("mods-link-page-label"), "Modrinth page");
    }
}

// Scrolled down to the page's end, a click on the gallery's "next" shows the
// next picture and leaves the page where it was scrolled to: the title keeps
// its place while the card grows by the caption, and a click at the arrow's
// point lands on it again.
TEST_F(ProjectPage, TheGalleryTurnsWithoutMovingThePage) {
    const std::string cdn = "https://cdn.modrinth.com/data/glow/";
    found(R"({"project_id": "glow", "slug": "glow", "title": "Glow", "description": "A soft glow.", "author": "Ann",
              "downloads": 1200, "project_type": "resourcepack", "categories": [], "versions": ["26.3"]})");
    // The first picture has no caption: the card grows by one when the next shows.
    modrinth.route("GET", "/v2/project/glow",
                   support::Reply{.body = fmt::format(
                                      R"({{"id": "glow", "slug": "glow", "title": "Glow", "project_type": "resourcepack",
                       "body": "Bright.", "categories": [], "updated": "2026-11-02T10:00:00Z", "followers": 4,
                       "gallery": [{{"url": "{0}shot0.png", "featured": true, "title": "", "ordering": 0}},
                                   {{"url": "{0}shot1.png", "featured": false, "title": "Dusk", "ordering": 1}},
                                   {{"url": "{0}shot2.png", "featured": false, "title": "Dawn", "ordering": 2}}]}})",
                                      cdn)});
    modrinth.route("GET", "/v2/project/glow/members", support::Reply{.body = "[]"});
    modrinth.route("GET", "/v2/project/glow/version", support::Reply{.body = "[]"});
    for (const char* name : {"shot0", "shot1", "shot2"})
        modrinth.route("GET", fmt::format("/cdn/data/glow/{}.png", name), support::Reply{.body = support::png_bytes(96, 54)});
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        // In a window low enough that the page's end lies well below its title.
        const auto at_end = home / "at-end";
        const std::string turned = fmt::format(
            "resize 1280 700; wait-for mods-project-title Glow; reveal mods-tab-Gallery; click mods-tab-Gallery; "
            "wait-for mods-shot-2-picture; wheel mods-results -3000; grab-facts {}; click mods-shot-next; "
            "wait-for mods-shot-counter 2 / 3; wait 300; ",
            at_end.string());
        const auto once = window(look, "glow", turned, "resourcepacks");
        const window_test::GrabFacts end{*json::parse(support::read_file(at_end / "window.json"))};
        const double title = end.number("mods-project-title", "y");
        ASSERT_LT(title, 0) << "scrolled down past the title";
        EXPECT_EQ(once.text("mods-shot-caption"), "Dusk");
        EXPECT_EQ(once.number("mods-project-title", "y"), title) << "the page stays where it was scrolled to";
        const double x = once.number("mods-shot-next", "x") + once.number("mods-shot-next", "width") / 2;
        const double y = once.number("mods-shot-next", "y") + once.number("mods-shot-next", "height") / 2;
        const auto twice = window(look, "glow",
                                  turned + fmt::format("click-at {} {}; wait-for mods-shot-counter 3 / 3; wait 300; grab {}",
                                                       x, y, shot(std::string("turned-") + look.name)),
                                  "resourcepacks");
        EXPECT_EQ(twice.text("mods-shot-counter"), "3 / 3") << "the second click landed on the arrow";
        EXPECT_EQ(twice.number("mods-project-title", "y"), title);
    }
}

}  // namespace
