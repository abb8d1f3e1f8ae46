// The Mods page's modpacks section as a player meets it: a .mrpack imported
// through the file picker against a fake Modrinth on loopback, the job's card
// and the new port's detail, its filter, and its two-click removal into the
// trash. Grabs in both glass looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "appearance/appearance.hpp"
#include "data_roots.hpp"
#include "file_dialog.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "local_github.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ruby_sha1 = "1111111111111111111111111111111111111111";
constexpr std::string_view sodium_sha1 = "2222222222222222222222222222222222222222";

// An .mrpack with two Modrinth mods and a resource pack, written by python3's zipfile.
fs::path write_pack(const fs::path& path) {
    const auto index = fmt::format(
        R"({{"formatVersion": 1, "name": "Cozy", "dependencies": {{"minecraft": "1.21.1", "fabric-loader": "0.16.10"}},
        "files": [{{"path": "mods/ruby-1.0.jar", "hashes": {{"sha1": "{}"}}}}, {{"path": "mods/sodium.jar", "hashes": {{"sha1": "{}"}}}},
                  {{"path": "resourcepacks/x.zip", "hashes": {{"sha1": "3333333333333333333333333333333333333333"}}}}]}})",
        ruby_sha1, sodium_sha1);
    const fs::path script = path.parent_path() / "pack.py";
    std::ofstream(script) << fmt::format(
        "import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('modrinth.index.json', r'''{}''')\n"
        "z.writestr('overrides/options.txt', 'fov:70')\nz.close()\n",
        index);
    const auto made = support::run_program("/usr/bin/env", {"python3", script.string(), path.string()},
                                           {{"PATH", "/usr/bin:/bin"}});
    EXPECT_EQ(made.exit_code, 0) << made.err;
    return path;
}

struct ModpacksSection : ::testing::Test {
    support::TempDir home;
    support::FakeHttp modrinth;
    fs::path pack;

    void SetUp() override {
        modrinth.route("POST", "/v2/version_files",
                       support::Reply{200, {}, fmt::format(R"({{"{}": {{"project_id": "x-y", "version_number": "1.0"}},
                           "{}": {{"project_id": "abc", "version_number": "0.6"}}}})", ruby_sha1, sodium_sha1)});
        modrinth.route("GET", "/v2/projects", support::Reply{200, {}, R"([
            {"id": "x-y", "slug": "ruby", "title": "Ruby", "categories": ["decoration"], "client_side": "required",
             "server_side": "required", "license": {"id": "MIT"}},
            {"id": "abc", "slug": "sodium", "title": "Sodium", "categories": ["optimization"], "client_side": "required",
             "server_side": "unsupported", "license": {"id": "LGPL-3.0-only"}}])"});
        fs::create_directories(home / "downloads");
        pack = write_pack(home / "downloads" / "cozy.mrpack");
        // The registry the page searches, with nothing in it: no request leaves this computer.
        registry_fixture::write_file(home / "index.json", registry_fixture::index_text(registry_fixture::index({})));
        look("dark");
    }
    void look(std::string_view appearance) const {
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << fmt::format(R"({{"appearance": "{}"}})", appearance);
    }
    // `answered` false: the real path dialogs open, as a player meets them.
    window_test::GrabFacts window(const std::string& steps, bool answered = true) const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    {"TORVANE_ENDPOINT_OVERRIDES",
                     support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}}).string()},
                    {"TORVANE_LAUNCHER_TRASH", (home / "trash").string()},
                    {"TORVANE_MOD_INDEX", (home / "index.json").string()},
                    window_test::file_dialog_picks({pack}),
                    {"TORVANE_LAUNCHER_PAGE", "mods"}});
        if (!answered) env.erase(window_test::file_dialog_variable);
        return {window_test::headless_window(std::move(env), home / "grab", steps, {},
                                             {.binding_loops = false, .absent = {".qml"}})};
    }
};

std::string shot(std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("modpacks-{}.png", name)).string();
}

constexpr std::string_view open_section =
    "resize 1280 900; click mods-tab-Modpacks; wait-for packs-title Your modpacks; ";

// Nothing imported, then the file picked: the job's last six lines under
// "Done", and the new port selected with its tiles and notes.
TEST_F(ModpacksSection, AnImportedPackShowsItsPort) {
    const auto empty = window(std::string(open_section) + "reveal packs-empty; grab " + shot("empty-dark-glass"));
    EXPECT_EQ(empty.text("packs-empty"), "No modpack imported yet: import one, or find one below.");
    EXPECT_EQ(empty.number("packs-empty", "height"), 18) << "a caption's line is 18 px";
    EXPECT_FALSE(empty.shown("pack-progress"));

    const auto port = home / "game" / "ports" / "cozy";
    const auto facts = window(std::string(open_section) +
                              "reveal import-file; click import-file; wait-for pack-progress-label Done; "
                              "wait-for pack-detail-title Cozy; reveal pack-detail-title; grab " + shot("port-dark-glass"));
    EXPECT_EQ(facts.text("pack-progress-line-0"), "class: [(\"content\", 1), (\"other\", 1), (\"performance\", 1)]");
    EXPECT_EQ(facts.text("pack-progress-line-5"),
              "Cozy (fabric 0.16.10, Minecraft 1.21.1): 3 files: [(\"ported\", 0), (\"partial\", 0), (\"not yet\", 2), "
              "(\"not needed\", 1)]");
    EXPECT_FALSE(facts.shown("pack-progress-line-6"));
    std::string tiles;
    for (int i = 0; i < 4; ++i) tiles += facts.text(fmt::format("pack-tile-{}-count", i));
    EXPECT_EQ(tiles, "0021");
    EXPECT_EQ(facts.text("pack-port-label"), "Port 1 mods + 1 resource packs");
    EXPECT_EQ(facts.text("pack-note-1"), "0 resource packs available. Enable them in the game's Resource Packs screen.");
    EXPECT_FALSE(facts.shown("packs-empty"));
    EXPECT_TRUE(fs::is_regular_file(port / "pack.json"));
    EXPECT_TRUE(facts.shown("side-instance-port:cozy")) << "the side list lists the new port at once";
    // Under the header, what of its mods came over: the first sentence in the
    // text colour, the rest muted, no wider than 720 px.
    const std::string carried =
        "0 of 1 mods that need porting come over as content (blocks, items and structures); their own code does not run.";
    const std::string not_yet =
        "Not yet: 1 are content mods Port can carry over, 0 need mod support Torvane does not have yet (machines, menus, "
        "behaviour, mobs, dimensions, client features), 0 are not sorted yet (not identified, or waiting on other mods or "
        "other work).";
    EXPECT_EQ(facts.text("pack-explanation-0"), carried);
    EXPECT_EQ(facts.text("pack-explanation-1"), not_yet);
    EXPECT_FALSE(facts.shown("pack-explanation-2")) << "nothing came over partly";
    EXPECT_LE(facts.number("pack-explanation", "width"), 720);
    // The muted lines are captions: each of their lines 18 px high, wrapped or not.
    EXPECT_EQ(facts.number("pack-note-1", "height"), 18);
    EXPECT_EQ(facts.number("pack-explanation-1", "height"), 3 * 18);
    EXPECT_GT(facts.number("pack-explanation", "y"), facts.number("pack-detail-title", "y"));

    look("light");
    window(std::string(open_section) + "wait-for pack-detail-title Cozy; reveal pack-detail-title; grab " +
           shot("port-light-glass"));
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto flat = window("resize 1280 900; click mods-kind-Modpacks; wait-for pack-detail-title Cozy; "
                             "reveal pack-explanation; grab " + shot("port-nord-dark"));
    EXPECT_EQ(flat.text("pack-explanation-0"), carried);
    EXPECT_EQ(flat.text("pack-explanation-1"), not_yet);
    EXPECT_EQ(std::fmod(flat.number("pack-explanation-1", "height"), 18), 0) << flat.number("pack-explanation-1", "height");
}

// A flat theme's Modpacks kind: the packs here first, then a divider and
// "Browse modpacks" over the search's results.
TEST_F(ModpacksSection, TheFlatLookHeadsTheSearchUnderThePacksHere) {
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto flat = window("resize 1280 900; click mods-kind-Modpacks; wait-for packs-title Your modpacks; "
                             "wait-for mods-browse-title Browse modpacks; reveal mods-browse-title; grab " +
                             shot("browse-nord-dark"));
    EXPECT_TRUE(flat.shown("mods-browse-divider"));
    EXPECT_EQ(flat.number("mods-browse-divider", "height"), 2);
    EXPECT_GT(flat.number("mods-browse-title", "y"), flat.number("packs-title", "y"));
    EXPECT_GT(flat.number("mods-error", "y"), flat.number("mods-browse-title", "y")) << "the results come under it";

    const auto mods = window("resize 1280 900; click mods-kind-Mods; wait-for mods-empty");
    EXPECT_FALSE(mods.shown("mods-browse-title")) << "only the modpacks have it";
}

// The packs here are headed as a section, with the archive mark, in both looks.
TEST_F(ModpacksSection, TheHeadingCarriesItsIcon) {
    struct Look {
        const char* settings;
        const char* opens;
        const char* name;
    };
    for (const auto& [settings, opens, name] :
         {Look{R"({"appearance": "dark"})", "click mods-tab-Modpacks", "glass-dark"},
          Look{R"({"appearance": "light", "theme": "nord"})", "click mods-kind-Modpacks", "nord-light"}}) {
        SCOPED_TRACE(name);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const auto facts = window(std::string("resize 1280 900; ") + opens + "; wait-for packs-title Your modpacks; grab " +
                                  shot(std::string("heading-") + name));
        ASSERT_TRUE(facts.shown("packs-title-icon"));
        EXPECT_EQ(facts.number("packs-title-icon", "width"), 20);
        EXPECT_EQ(facts.number("packs-title-icon", "x") + 20 + 10, facts.number("packs-title", "x"))
            << "the icon leads the title, 10 px before it";
    }
}

// A port whose pack.json does not read is left out, as a folder that is no
// port: the list is empty, in a glass and a flat look.
TEST_F(ModpacksSection, ABrokenPortIsLeftOut) {
    const auto broken = home / "game" / "ports" / "broken";
    fs::create_directories(broken);
    std::ofstream(broken / "pack.json") << "{\"name\": ";
    fs::create_directories(home / "game" / "ports" / "downloads");

    for (const auto* theme : {"", "nord"}) {
        std::ofstream(home / "launcher" / "settings.json")
            << (*theme ? fmt::format(R"({{"appearance": "dark", "theme": "{}"}})", theme) : R"({"appearance": "dark"})");
        const std::string open = *theme ? "resize 1280 900; click mods-kind-Modpacks; wait-for packs-title Your modpacks; "
                                        : std::string(open_section);
        const auto facts = window(open + "wait-for packs-empty; reveal packs-empty; grab " +
                                  shot(std::string("broken-") + (*theme ? theme : "glass")));
        EXPECT_EQ(facts.text("packs-empty"), "No modpack imported yet: import one, or find one below.");
        EXPECT_FALSE(facts.shown("pack-unreadable-0"));
        EXPECT_FALSE(facts.shown("pack-message"));
    }
}

// An import that fails tells why in the kit's info box, its danger strip at
// the left, over the empty note, in a glass and a flat look.
TEST_F(ModpacksSection, AFailedImportIsToldInAnInfoBox) {
    std::ofstream(pack) << "not a zip";
    struct Look {
        const char* settings;
        const char* opens;
        const char* name;
    };
    for (const auto& [settings, opens, name] :
         {Look{R"({"appearance": "dark"})", "click mods-tab-Modpacks", "glass-dark"},
          Look{R"({"appearance": "light", "theme": "nord"})", "click mods-kind-Modpacks", "nord-light"}}) {
        SCOPED_TRACE(name);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const auto facts = window(std::string("resize 1280 900; ") + opens +
                                  "; wait-for packs-title Your modpacks; reveal import-file; click import-file; "
                                  "wait-for pack-message-text Not a zip; reveal pack-message; grab " +
                                  shot(std::string("failed-import-") + name));
        EXPECT_EQ(facts.text("pack-message-text"), pack.string() + ": Not a zip archive");
        ASSERT_TRUE(facts.shown("pack-message-strip"));
        EXPECT_LE(facts.number("pack-message-strip", "x"), facts.number("pack-message", "x"));
        EXPECT_LT(facts.number("pack-message", "y"), facts.number("packs-empty", "y"));
    }
}

// The path dialogs carry the section's prompt on their confirm button, beside
// Cancel, and no title: "Import" for a file or a folder, "Use these jars" for
// the jars' folder.
TEST_F(ModpacksSection, ThePathDialogsConfirmWithTheirPrompt) {
    window(std::string(open_section) + "reveal import-file; click import-file; wait-for pack-detail-title Cozy");
    const struct {
        const char* button;
        const char* list;
        // The button row's texts in order of their text: a file dialog's has its filter's label.
        std::vector<std::string> row;
    } dialogs[] = {{"import-file", "fileDialogListView", {"Cancel", "Filter", "Import"}},
                   {"import-folder", "folderDialogListView", {"Cancel", "Import"}},
                   {"pack-from", "folderDialogListView", {"Cancel", "Use these jars"}}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.button);
        const auto facts = window(fmt::format("{}wait-for pack-detail-title Cozy; reveal {}; click {}; wait-for {}",
                                              open_section, d.button, d.button, d.list),
                                  false);
        // The texts laid out on the dialog's button row, the one that holds
        // Cancel: centred on it, whatever the face's own line height.
        const auto number_of = [](const json::Value& t, const char* key) {
            const auto* v = t.find(key);
            return v && v->as_f64() ? *v->as_f64() : v && v->as_u64() ? static_cast<double>(*v->as_u64()) : -1.0;
        };
        const auto middle = [&](const json::Value& t) { return number_of(t, "y") + number_of(t, "height") / 2; };
        std::optional<double> row;
        std::vector<std::string> on_row;
        const auto& texts = *facts.grab.find("texts")->as_array();
        for (const auto& t : texts)
            if (t.find("text")->as_string()->view() == "Cancel") row = middle(t);
        ASSERT_TRUE(row) << "no dialog";
        std::string seen;
        for (const auto& t : texts) {
            seen += fmt::format("{} at {}; ", t.find("text")->as_string()->view(), middle(t));
            // The page's own texts behind the dialog are not on its row, at whatever height.
            if (t.find("id")->as_string()->view().starts_with("pack-")) continue;
            if (std::abs(middle(t) - *row) <= 2) on_row.emplace_back(t.find("text")->as_string()->view());
        }
        std::ranges::sort(on_row);
        EXPECT_EQ(on_row, d.row) << seen;
        EXPECT_FALSE(facts.shown("dialogTitleBarLabel")) << facts.text("dialogTitleBarLabel");
    }
}

// The four looks the page is drawn in, and the click that opens it in each.
struct PageLook {
    const char* settings;
    const char* opens;
    const char* name;
    bool glass;
};
constexpr PageLook every_look[] = {
    {R"({"appearance": "dark"})", "click mods-tab-Modpacks", "glass-dark", true},
    {R"({"appearance": "light"})", "click mods-tab-Modpacks", "glass-light", true},
    {R"({"appearance": "light", "theme": "nord"})", "click mods-kind-Modpacks", "nord-light", false},
    {R"({"appearance": "dark", "theme": "nord"})", "click mods-kind-Modpacks", "nord-dark", false},
};

// The job's card and the port's status tiles are the look's card (the flat
// card's bevel strips; no filled rectangle of their own), their small words
// the look's small label; in both looks, dark and light.
TEST_F(ModpacksSection, TheProgressCardAndTheTilesAreTheLooksCards) {
    for (const auto& [settings, opens, name, glass] : every_look) {
        SCOPED_TRACE(name);
        fs::remove_all(home / "game" / "ports");
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const auto facts = window(std::string("resize 1280 900; ") + opens +
                                  "; wait-for packs-title Your modpacks; reveal import-file; click import-file; "
                                  "wait-for pack-progress-label Done; wait-for pack-detail-title Cozy; "
                                  "reveal pack-progress; grab " + shot(std::string("cards-") + name));
        for (const char* card : {"pack-progress", "pack-tile-0", "pack-tile-3"}) {
            SCOPED_TRACE(card);
            ASSERT_TRUE(facts.shown(card));
            EXPECT_EQ(facts.shown(std::string(card) + "-strip-top"), !glass);
            EXPECT_EQ(facts.number(card, "fillAlpha"), -1);
        }
        EXPECT_EQ(facts.text("pack-tile-0-word"), "Ported");
        for (const char* label : {"pack-progress-label", "pack-tile-0-word"}) {
            SCOPED_TRACE(label);
            EXPECT_EQ(facts.number(label, "fontSize"), glass ? 13 : 11);
            EXPECT_EQ(facts.number(label, "fontWeight"), glass ? 500 : 400);
        }
        // 16 px inside the tile on every side.
        EXPECT_EQ(facts.number("pack-tile-0-count", "y"), facts.number("pack-tile-0", "y") + 16);
    }
}

// The registry's packs and the ports stand in the Settings page's own rows
// (the kit's glass settings row; the flat look's card, its title 16 px in the
// display face), the shown port with "Open" as the small label and the other
// with its button; the tiles count in the "display" style. Both looks, dark and light.
TEST_F(ModpacksSection, PacksAreListedInTheSettingRowsAndTheTilesCountInTheDisplayStyle) {
    for (const auto& [folder, title] : {std::pair{"alpha", "Alpha"}, std::pair{"bravo", ""}}) {
        fs::create_directories(home / "game" / "ports" / folder);
        std::ofstream(home / "game" / "ports" / folder / "pack.json")
            << fmt::format(R"({{"name": "{}", "format": "mrpack", "minecraft": "1.21.1", "loader": "fabric",
                               "loader_version": "0.16.10", "files": [], "overrides": {{}}}})", title);
    }
    fs::create_directories(home / "game" / "torvane-packs" / "cozy");
    std::ofstream(home / "game" / "torvane-packs" / "cozy" / "pack.json")
        << R"({"id": "cozy", "name": "Cozy", "version": "1.2", "sha256": "", "mods": ["a 1", "b 2"]})";
    const auto family = [](const window_test::GrabFacts& facts, std::string_view id) {
        const auto* e = facts.element(id);
        const auto* f = e ? e->find("fontFamily") : nullptr;
        return f && f->as_string() ? std::string(f->as_string()->view()) : std::string();
    };
    for (const auto& [settings, opens, name, glass] : every_look) {
        SCOPED_TRACE(name);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        const auto facts = window(std::string("resize 1280 900; ") + opens +
                                  "; wait-for home-pack-0-label Cozy; wait-for pack-detail-title Alpha; "
                                  "reveal home-pack-0-row; grab " + shot(std::string("rows-") + name));
        EXPECT_EQ(facts.text("home-pack-0-text"), "1.2 from Torvane's registry, its own profile: a 1, b 2");
        EXPECT_EQ(facts.text("port-0-label"), "Alpha");
        EXPECT_EQ(facts.text("port-1-label"), "bravo");
        for (const char* row : {"home-pack-0-row", "port-0-row", "port-1-row"}) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(facts.shown(row));
            EXPECT_EQ(facts.shown(std::string(row) + "-card"), !glass) << "the flat look's row is a card of its own";
        }
        if (!glass) {
            EXPECT_EQ(family(facts, "home-pack-0-label"), "Bricolage Grotesque");
            EXPECT_EQ(facts.number("home-pack-0-label", "fontSize"), 16);
            EXPECT_EQ(facts.number("home-pack-0-label", "fontWeight"), 500);
        }
        EXPECT_TRUE(facts.shown("play-pack-cozy"));
        EXPECT_TRUE(facts.shown("remove-pack-cozy"));
        EXPECT_TRUE(facts.shown("port-0-open")) << "the port shown below";
        EXPECT_EQ(facts.number("port-0-open", "fontSize"), glass ? 13 : 11) << "the small label";
        EXPECT_FALSE(facts.shown("open-alpha"));
        EXPECT_TRUE(facts.shown("open-bravo"));
        EXPECT_FALSE(facts.shown("port-1-open"));
        EXPECT_EQ(facts.text("pack-tile-0-count"), "0");
        EXPECT_EQ(facts.number("pack-tile-0-count", "fontSize"), 44);
        EXPECT_EQ(facts.number("pack-tile-0-count", "fontWeight"), 500);
        EXPECT_EQ(family(facts, "pack-tile-0-count"), "Bricolage Grotesque");
        // The port's label in the "title" style, its summary in the "ui" one.
        EXPECT_EQ(facts.number("pack-detail-title", "fontSize"), 28);
        EXPECT_EQ(facts.number("pack-detail-title", "fontWeight"), 500);
        EXPECT_EQ(family(facts, "pack-detail-title"), "Bricolage Grotesque");
        EXPECT_EQ(facts.number("pack-detail-summary", "fontSize"), 14);
    }
}

// The section's buttons are the kit's themed kinds the page names, in both
// looks, dark and light: the imports and Port secondary, the Plays
// accent-filled (the port's dimmed, no game being ready here), "Use jars…"
// and an unarmed Remove text-only, an armed Remove secondary with its label
// in the danger colour.
TEST_F(ModpacksSection, TheButtonsAreTheKitsThemedKinds) {
    window(std::string(open_section) + "reveal import-file; click import-file; wait-for pack-detail-title Cozy");
    fs::create_directories(home / "game" / "torvane-packs" / "cozy");
    std::ofstream(home / "game" / "torvane-packs" / "cozy" / "pack.json")
        << R"({"id": "cozy", "name": "Cozy", "version": "1.2", "sha256": "", "mods": ["a 1"]})";
    for (const auto& [settings, opens, name, glass] : every_look) {
        SCOPED_TRACE(name);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        settings::Settings chosen;
        chosen.appearance = std::string_view(name).ends_with("dark") ? shared_enums::Appearance::Dark
                                                                     : shared_enums::Appearance::Light;
        if (!glass) chosen.theme = "nord";
        const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
        // The pointer passes over the remade Remove onto a note, so no button shows its hover.
        const auto facts = window(std::string("resize 1280 900; ") + opens +
                                  "; wait-for play-pack-cozy; wait-for pack-detail-title Cozy; reveal pack-remove; "
                                  "click pack-remove; wait-for pack-remove-label Remove for good; hover pack-remove; hover pack-note-0; "
                                  "wait 300; grab " + shot(std::string("buttons-") + name));
        for (const char* id : {"import-file", "import-folder", "pack-port", "pack-remove"}) {
            EXPECT_TRUE(facts.colour_near(std::string(id) + "-face", "fill", palette.control)) << "secondary";
        }
        for (const char* id : {"play-pack-cozy", "pack-play"}) {
            EXPECT_TRUE(facts.colour_near(std::string(id) + "-face", "fill", palette.accent_fill)) << "accent-filled";
        }
        for (const char* id : {"pack-from", "remove-pack-cozy"}) {
            EXPECT_EQ(facts.number(std::string(id) + "-face", "fillAlpha"), 0) << id << " is text-only";
        }
        EXPECT_TRUE(facts.colour_near("pack-remove-label", "textColour", palette.danger));
        EXPECT_EQ(facts.opacity("pack-play"), 0.4) << "no game can start here";
        EXPECT_EQ(facts.opacity("pack-port"), 1);
    }
}

// The filter empties the list while the tiles keep their counts; Remove
// takes a second click, and the port goes into the trash.
TEST_F(ModpacksSection, TheFilterAndTheRemovalIntoTheTrash) {
    window(std::string(open_section) + "reveal import-file; click import-file; wait-for pack-detail-title Cozy");
    const auto port = home / "game" / "ports" / "cozy";
    ASSERT_TRUE(fs::is_directory(port));

    const auto filtered = window(std::string(open_section) +
                                 "wait-for pack-detail-title Cozy; reveal pack-filter-Ported; click pack-filter-Ported; "
                                 "reveal pack-remove; click pack-remove; wait-for pack-remove-label Remove for good");
    EXPECT_FALSE(filtered.shown("pack-mod-0")) << "no ported mod";
    EXPECT_EQ(filtered.text("pack-tile-2-count"), "2");
    EXPECT_TRUE(fs::is_directory(port)) << "one click only arms it";

    window(std::string(open_section) +
           "wait-for pack-detail-title Cozy; reveal pack-remove; click pack-remove; click pack-remove; "
           "wait-for packs-empty No modpack imported yet: import one, or find one below.");
    EXPECT_FALSE(fs::exists(port));
    EXPECT_TRUE(fs::is_regular_file(home / "trash" / "cozy" / "pack.json"));
}

// The status filter is each look's segmented control from the kit: in the
// glass look the tray of ink at 4 %, 4 px around and between its 32 px
// options; in the flat look the strip in its bordered field-coloured box, 2 px
// of border and 2 of padding around its 28 px options, 2 px between them, the
// chosen one in the palette's control colour. Its options are Tab stops that
// Enter chooses, and its click filters in every look.
TEST_F(ModpacksSection, TheFilterIsEachLooksSegmentedControl) {
    window(std::string(open_section) + "reveal import-file; click import-file; wait-for pack-detail-title Cozy");
    for (const auto& [settings, opens, name, glass] : every_look) {
        SCOPED_TRACE(name);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        settings::Settings chosen;
        chosen.appearance = std::string_view(name).ends_with("dark") ? shared_enums::Appearance::Dark
                                                                     : shared_enums::Appearance::Light;
        if (!glass) chosen.theme = "nord";
        const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
        const auto facts = window(std::string("resize 1280 900; ") + opens +
                                  "; wait-for pack-detail-title Cozy; wait-for pack-mod-0; reveal pack-filter-Ported; "
                                  "click pack-filter-Ported; wait-gone pack-mod-0; reveal pack-filter; grab " +
                                  shot(std::string("filter-") + name));
        EXPECT_FALSE(facts.shown("pack-mod-0")) << "no ported mod";
        ASSERT_TRUE(facts.shown("pack-filter"));
        const double inset = 4, gap = glass ? 4 : 2, option = glass ? 32 : 28;
        EXPECT_EQ(facts.number("pack-filter", "height"), option + 2 * inset);
        EXPECT_EQ(facts.number("pack-filter-All", "x"), facts.number("pack-filter", "x") + inset);
        EXPECT_EQ(facts.number("pack-filter-All", "y"), facts.number("pack-filter", "y") + inset);
        EXPECT_EQ(facts.number("pack-filter-Ported", "x"),
                  facts.number("pack-filter-All", "x") + facts.number("pack-filter-All", "width") + gap);
        for (const char* id : {"pack-filter-All", "pack-filter-Ported", "pack-filter-Not yet", "pack-filter-Not needed"}) {
            EXPECT_EQ(facts.number(id, "height"), option) << id;
            ASSERT_TRUE(facts.element(id)) << id;
            EXPECT_TRUE(facts.element(id)->find("tabStop")) << id << " takes Tab";
        }
        if (glass) {
            EXPECT_NEAR(facts.number("pack-filter-face", "fillAlpha", 0), 0.04, 1.0 / 255) << "the tray's ink";
        } else {
            EXPECT_TRUE(facts.colour_near("pack-filter-face", "fill", palette.field));
            EXPECT_TRUE(facts.colour_near("pack-filter-face", "borderColour", palette.border));
        }
        // The chosen option is filled, the others stand bare on the tray.
        auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        ASSERT_TRUE(grab) << grab.error().message();
        const auto colour = window_test::colour_in(*grab);
        const double middle = facts.number("pack-filter-All", "y") + option / 2;
        // In the grab, as the filter's reveal left it.
        ASSERT_LT(middle, grab->height);
        const auto bare = colour(facts.number("pack-filter-All", "x") + 6, middle);
        const auto filled = colour(facts.number("pack-filter-Ported", "x") + 6, middle);
        EXPECT_NE(filled, bare);
        if (!glass) {
            const auto control = colour::rgb_from_hsla(palette.control);
            EXPECT_EQ(filled, (std::array<int, 3>{static_cast<int>((control >> 16) & 0xff),
                                                  static_cast<int>((control >> 8) & 0xff),
                                                  static_cast<int>(control & 0xff)}))
                << "the palette's control colour";
        }
    }
    // From the keyboard: the option Tab leaves the focus on takes Enter.
    std::ofstream(home / "launcher" / "settings.json") << every_look[0].settings;
    const auto keyed = window(std::string("resize 1280 900; ") + every_look[0].opens +
                              "; wait-for pack-detail-title Cozy; wait-for pack-mod-0; reveal pack-filter-Ported; "
                              "focus pack-filter-Ported; key Return; wait-gone pack-mod-0");
    EXPECT_FALSE(keyed.shown("pack-mod-0"));
}

// A port of 80 mods: only the rows near the page's view are built, the
// others stand in a spacer; revealing the last one turns that around.
TEST_F(ModpacksSection, ALongPortDrawsOnlyTheModsInView) {
    window(std::string(open_section) + "reveal import-file; click import-file; wait-for pack-detail-title Cozy");
    const auto coverage = home / "game" / "ports" / "cozy" / "coverage.json";
    const auto rows = json::parse(support::read_file(coverage));
    ASSERT_TRUE(rows && rows->as_array() && !rows->as_array()->empty()) << support::read_file(coverage);
    json::Array many;
    for (int i = 0; i < 80; ++i) {
        auto row = rows->as_array()->front();
        auto& fields = *row.as_object();
        for (auto& [name, value] : fields)
            if (name.view() == "key" || name.view() == "name") value = json::Value(fmt::format("mod_{:02}", i));
        many.push_back(std::move(row));
    }
    json::Writer w;
    w.value(json::Value(std::move(many)));
    std::ofstream(coverage) << w.str();

    const std::string open = std::string(open_section) + "wait-for pack-detail-title Cozy; reveal pack-mod-0; ";
    auto facts = window(open + "wait-for pack-mod-0-status");
    EXPECT_FALSE(facts.element("pack-mod-79")) << "a row far from the view is not built";
    facts = window(open + "reveal pack-mod-79; wait-for pack-mod-79-status");
    EXPECT_FALSE(facts.element("pack-mod-0"));
    EXPECT_TRUE(facts.shown("pack-mod-79"));
}

}  // namespace
