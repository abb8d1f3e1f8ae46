// The flat look's Packs tab as a player meets it: the real program with its
// pages driven by pointer steps, the packs' effects read back from the
// instance's folders and settings files.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fmt/format.h>

#include "appearance/appearance.hpp"
#include "data_roots.hpp"
#include "file_dialog.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "local_github.hpp"
#include "json/reader.hpp"
#include "support/png.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"

namespace fs = std::filesystem;

namespace {

class FlatPacks : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path build = home / "launcher/versions/v2026.1.1";
        fs::create_directories(build / ".local/torvane-client/26.3");
        std::ofstream(build / "research-lock.json") << "{}";
        std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
        support::put_resource_groups(build / ".local/torvane-client/26.3");
        std::ofstream(build / ".installed");
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
        const fs::path soft = home / "game/resourcepacks/Soft";
        fs::create_directories(soft);
        std::ofstream(soft / "pack.mcmeta") << R"({"pack":{"pack_format":34,"description":"Soft light"}})";
        fs::create_directories(home / "game/shaderpacks");
        std::ofstream(home / "game/shaderpacks/glow.tvshader", std::ios::binary) << support::write_zip(
            {{.name = "torvane-shaders.toml",
              .data = "schema = 1\nid = \"glow\"\nname = \"Glow\"\nversion = \"1\"\napi = \"0.2\"\n"
                      "[sky]\nfile = \"sky.wgsl\"\n"}});
    }

    // One headless window run with pointer steps; the facts of its last frame.
    json::Value window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_LAUNCHER_TRASH", (home / "trash").string()}});
        return window_test::headless_window(std::move(env), home / "grab", steps, extra);
    }
    static const json::Value* element(const json::Value& facts, std::string_view id) {
        for (const auto& e : *facts.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) return &e;
        return nullptr;
    }
    static std::string text_of(const json::Value& facts, std::string_view id) {
        const auto* e = element(facts, id);
        const auto* text = e ? e->find("text") : nullptr;
        return text && text->as_string() ? std::string(*text->as_string()) : "(none)";
    }
    static double number(const json::Value& element, std::string_view field) {
        const auto* v = element.find(field);
        if (!v) return -1;
        if (const auto* f = v->as_f64()) return *f;
        if (const auto* u = v->as_u64()) return static_cast<double>(*u);
        return v->as_i64() ? static_cast<double>(*v->as_i64()) : -1;
    }
    // Whether some shown text, named or not, holds `part`.
    static bool shows_text(const json::Value& facts, std::string_view part) {
        for (const auto& t : *facts.find("texts")->as_array())
            if (t.find("text")->as_string()->view().find(part) != std::string_view::npos) return true;
        return false;
    }

    support::TempDir home;
};

// Each kind on a card of its own; the switch turns a pack on in the game's
// settings and says so; Remove asks, Keep takes the question back, and Move
// to trash moves the pack there.
TEST_F(FlatPacks, CardsSwitchAndMovePacksToTheTrash) {
    fs::create_directories(TEST_SHOTS_DIR);
    const auto shot = (fs::path(TEST_SHOTS_DIR) / "home-packs-flat-nord.png").string();
    auto facts = window("click home-tab-Packs; wait-for pack-toggle-resource-0; click pack-toggle-resource-0; "
                        "wait-for packs-notice Soft is on.; grab " + shot);
    EXPECT_EQ(text_of(facts, "pack-resource-0-subtitle"), "Soft light") << "its title is its folder's name";
    EXPECT_EQ(text_of(facts, "pack-shader-0-subtitle"), "Torvane shader pack \u00b7 glow.tvshader");
    EXPECT_EQ(text_of(facts, "pack-shader-0-title"), "Glow");
    EXPECT_EQ(text_of(facts, "packs-resource-title"), "Resource packs") << "the small label keeps the title as typed";
    // Each card's title is the kit's small label: its type style, not a bold face of its own.
    for (const char* title : {"packs-resource-title", "packs-shader-title"}) {
        const auto* e = element(facts, title);
        ASSERT_TRUE(e) << title;
        EXPECT_EQ(e->find("fontFamily")->as_string()->view(), "Geist Mono") << title;
        EXPECT_EQ(number(*e, "fontWeight"), 400) << title;
        EXPECT_EQ(number(*e, "fontSize"), 11) << title;
    }
    EXPECT_FALSE(element(facts, "packs-shader-empty"));
    EXPECT_FALSE(element(facts, "packs-running"));
    EXPECT_NE(support::read_file(home / "game/options.txt").find("Soft"), std::string::npos)
        << support::read_file(home / "game/options.txt");

    facts = window("click home-tab-Packs; wait-for pack-remove-shader-0; click pack-remove-shader-0; "
                   "wait-for pack-shader-0-question Move it to the trash?; click pack-keep-shader-0; "
                   "wait-for pack-remove-shader-0; click pack-remove-shader-0; wait-for pack-trash-shader-0; "
                   "click pack-trash-shader-0; wait-for packs-shader-empty");
    EXPECT_EQ(text_of(facts, "packs-notice-caption"), "Glow moved to the trash.");
    EXPECT_FALSE(fs::exists(home / "game/shaderpacks/glow.tvshader"));
    EXPECT_TRUE(fs::exists(home / "trash/glow.tvshader"));
}

// A pack's subtitle and the trash question are the "caption" style: 12 px
// on 18 px lines, in the dark and the light colour sets.
TEST_F(FlatPacks, CaptionsKeepTheCaptionStylesLines) {
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << R"({"appearance": ")" << appearance << R"(", "theme": "nord"})";
        const auto facts = window("click home-tab-Packs; wait-for pack-remove-shader-0; click pack-remove-shader-0; "
                                  "wait-for pack-shader-0-question Move it to the trash?; wait 200");
        for (const char* id : {"pack-resource-0-subtitle", "pack-shader-0-subtitle", "pack-shader-0-question"}) {
            SCOPED_TRACE(id);
            const auto* e = element(facts, id);
            ASSERT_TRUE(e);
            EXPECT_EQ(number(*e, "fontSize"), 12);
            const double height = number(*e, "height");
            EXPECT_TRUE(height > 0 && std::fmod(height, 18.0) == 0.0) << height;
        }
    }
}

// Add pack… adds the picker's files and says so, each switched off; a file
// that is no pack says why; a drop on the tab adds as the picker does.
TEST_F(FlatPacks, AddPackAddsThePickedOrDroppedFiles) {
    const auto pack_zip = [&](const std::string& name) {
        const fs::path file = home / name;
        std::ofstream(file, std::ios::binary)
            << support::write_zip({{.name = "pack.mcmeta", .data = R"({"pack":{"pack_format":34,"description":"B"}})"}});
        return file.string();
    };
    const auto bright = pack_zip("Bright.zip"), dropped = pack_zip("Dropped.zip");
    const fs::path junk = home / "notes.txt";
    std::ofstream(junk) << "not a pack";
    auto facts = window("click home-tab-Packs; wait-for packs-add; click packs-add; wait-for packs-notice Added",
                        {window_test::file_dialog_picks({bright})});
    EXPECT_EQ(text_of(facts, "packs-notice-caption"), "Added Bright.zip: turn it on below.");
    EXPECT_TRUE(fs::exists(home / "game/resourcepacks/Bright.zip"));

    facts = window("click home-tab-Packs; wait-for packs-add; click packs-add; wait-for packs-failure",
                   {window_test::file_dialog_picks({junk})});
    EXPECT_TRUE(shows_text(facts, "notes.txt is not a pack")) << "the failure says why";

    facts = window("click home-tab-Packs; wait-for packs-add; drop-on packs-drop " + dropped +
                   "; wait-for packs-notice Added Dropped.zip");
    EXPECT_TRUE(fs::exists(home / "game/resourcepacks/Dropped.zip"));
    EXPECT_EQ(element(facts, "import-notice"), nullptr) << "the drop on the tab is no import";
}

// A file manager names a dropped file by its bytes: a pack whose name is not
// UTF-8 is still the file dropped, found and copied under its own name (the
// pack list then says the game cannot read it by that name).
TEST_F(FlatPacks, APackDroppedWhoseNameIsNotUtf8IsTheFileDropped) {
    const std::string name = "bad\xff.zip";
    std::ofstream(home / name, std::ios::binary)
        << support::write_zip({{.name = "pack.mcmeta", .data = R"({"pack":{"pack_format":34,"description":"B"}})"}});
    // The address as a file manager hands it over: every byte not plain percent-encoded.
    std::string url = "file://";
    for (const unsigned char c : (home / name).string())
        url += std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' ? std::string(1, static_cast<char>(c))
                                                                              : fmt::format("%{:02X}", c);
    const auto facts = window("click home-tab-Packs; wait-for packs-add; drop-on packs-drop " + url +
                              "; wait-for packs-failure-text reads");
    const auto said = text_of(facts, "packs-failure-text");
    EXPECT_TRUE(fs::exists(home / "game/resourcepacks" / name)) << said;
    EXPECT_EQ(said.find("\uFFFD"), std::string::npos) << said;
}

// A pack dropped on the window, away from the tab, shows in the Packs tab at
// once when it is open, and when the tab is opened again after another; the
// notice of the import reads in the normal text colour, a problem in the
// danger colour. In both looks, dark and light.
TEST_F(FlatPacks, APackDroppedOnTheWindowShowsInThePacksTab) {
    fs::remove_all(home / "game/resourcepacks");
    const fs::path cool = home / "Cool.zip";
    std::ofstream(cool, std::ios::binary)
        << support::write_zip({{.name = "pack.mcmeta", .data = R"({"pack":{"pack_format":34,"description":"C"}})"}});
    const fs::path data = home / "Rules.zip";
    std::ofstream(data, std::ios::binary)
        << support::write_zip({{.name = "pack.mcmeta", .data = R"({"pack":{"pack_format":48,"description":"R"}})"},
                               {.name = "data/rules/function/go.mcfunction", .data = "say go"}});
    struct Look {
        const char* name;
        const char* settings;
        bool dark;
        bool flat;
        const char* row;  // the dropped pack's row in the tab
    };
    const Look looks[] = {
        {"glass dark", R"({"appearance": "dark"})", true, false, "pack-resource-Cool.zip"},
        {"glass light", R"({"appearance": "light"})", false, false, "pack-resource-Cool.zip"},
        {"flat dark", R"({"appearance": "dark", "theme": "nord"})", true, true, "pack-resource-0"},
        {"flat light", R"({"appearance": "light", "theme": "nord"})", false, true, "pack-resource-0"},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        settings::Settings chosen;
        chosen.appearance = look.dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light;
        if (look.flat) chosen.theme = "nord";
        const auto palette = appearance::compute_palette(
            chosen, look.dark ? appearance::WindowAppearance::Dark : appearance::WindowAppearance::Light, std::nullopt);
        const std::string row = look.row;
        for (const bool away : {false, true}) {
            SCOPED_TRACE(away ? "opened again" : "open");
            fs::remove_all(home / "game/resourcepacks");
            // The fixture's shader pack and one resource pack counted already: the
            // drop's pack is counted with them.
            fs::create_directories(home / "game/resourcepacks");
            fs::copy_file(cool, home / "game/resourcepacks/Old.zip");
            const auto counted = [&](int n) {
                return look.flat ? fmt::format("wait-for home-tab-Packs-label Packs {}; ", n)
                                 : fmt::format("wait-for home-tab-Packs-count {}; ", n);
            };
            const std::string drop = "drop-on nav-Versions " + cool.string() + "; wait-for import-notice-text Added; ";
            const auto facts = window_test::GrabFacts{window(
                "click home-tab-Packs; wait-for packs-add; " + counted(2) +
                (away ? "click home-tab-Overview; wait-gone packs-add; " + drop + "click home-tab-Packs; " : drop) +
                "wait-for " + row + "; " + counted(3) + "wait 200")};
            EXPECT_TRUE(fs::exists(home / "game/resourcepacks/Cool.zip"));
            EXPECT_TRUE(facts.shown(row));
            EXPECT_EQ(facts.text("import-notice-text"), "Added Cool.zip to Torvane's packs: switch it on under Packs.");
            EXPECT_TRUE(facts.colour_near("import-notice-text", "textColour", palette.text));
            // The tab counts it at once.
            if (look.flat) EXPECT_EQ(facts.text("home-tab-Packs-label"), "Packs 3");
            else EXPECT_EQ(facts.text("home-tab-Packs-count"), "3");
        }
        const auto refused = window_test::GrabFacts{
            window("drop-on nav-Versions " + data.string() + "; wait-for import-notice-text data pack; wait 200")};
        EXPECT_TRUE(refused.colour_near("import-notice-text", "textColour", palette.danger))
            << refused.text("import-notice-text");
    }
}

// A dropped pack is named in the notice by its title, as its row names it: a
// shader pack by the name its manifest gives, not by its file.
TEST_F(FlatPacks, ADroppedPackIsNamedByItsTitle) {
    const fs::path bright = home / "bright.tvshader";
    std::ofstream(bright, std::ios::binary) << support::write_zip(
        {{.name = "torvane-shaders.toml",
          .data = "schema = 1\nid = \"bright\"\nname = \"Shine Bright\"\nversion = \"1\"\napi = \"0.2\"\n"
                  "[sky]\nfile = \"sky.wgsl\"\n"}});
    const auto facts = window_test::GrabFacts{
        window("drop-on nav-Versions " + bright.string() + "; wait-for import-notice-text Added; wait 200")};
    EXPECT_TRUE(fs::exists(home / "game/shaderpacks/bright.tvshader"));
    EXPECT_EQ(facts.text("import-notice-text"), "Added Shine Bright to Torvane's packs: switch it on under Packs.");
}

// A pack's own picture shows however large its file, up to what a pack's
// member read takes: a 1.44 MB pack.png, in either look.
TEST_F(FlatPacks, ALargePackPictureShowsInBothLooks) {
    // Noise, so the file stays as large as its pixels.
    const std::string picture = support::png_bytes(600, 600, [](std::uint32_t x, std::uint32_t y) {
        std::uint64_t z = (std::uint64_t{y} << 32 | x) * 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        return static_cast<std::uint32_t>(z ^ (z >> 31));
    });
    ASSERT_GT(picture.size(), 1'400'000u);
    std::ofstream(home / "game/resourcepacks/Soft/pack.png", std::ios::binary) << picture;
    struct Look {
        const char* settings;
        const char* card;
    };
    for (const Look& look : {Look{R"({"appearance": "dark", "theme": "nord"})", "pack-resource-0"},
                             Look{R"({"appearance": "light"})", "pack-resource-Soft"}}) {
        SCOPED_TRACE(look.settings);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        const std::string card = look.card;
        const auto facts = window("click home-tab-Packs; wait-for " + card + "; wait 200");
        ASSERT_TRUE(element(facts, card));
        EXPECT_TRUE(element(facts, card + "-picture")) << "the pack's picture, not the package icon";
    }
}

// Open folder on an instance that never had a resource pack makes the
// folder before it is shown, in both looks.
TEST_F(FlatPacks, OpenFolderMakesTheResourcePackFolder) {
    for (const auto* settings : {R"({"appearance": "dark", "theme": "nord"})", R"({"appearance": "light"})"}) {
        SCOPED_TRACE(settings);
        std::ofstream(home / "launcher/settings.json") << settings;
        fs::remove_all(home / "game/resourcepacks");
        const auto made = (home / "game/resourcepacks").string();
        window("click home-tab-Packs; wait-for packs-folder; click packs-folder; wait-file " + made);
        EXPECT_TRUE(fs::is_directory(made));
    }
}

}  // namespace
