// The language row and the look controls in the built window, headless: the
// pointer plays into the real window, then the test reads what it shows, the
// settings.json it wrote and what `torvane-launcher settings` prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "file_dialog.hpp"
#include "gallery_support.hpp"
#include "local_github.hpp"
#include "i18n/i18n.hpp"
#include "appearance/appearance.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "pictures/pictures.hpp"
#include "support/png.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

struct Element {
    double x = 0, y = 0, width = 0, height = 0;
    bool visible = true;
    std::string text;
};

// One data root per test; each `show` is a fresh run of the window over it.
struct LookPages : ::testing::Test {
    support::TempDir home;
    std::map<std::string, Element> elements;  // the visible ones by id
    pictures::Picture shot;

    std::map<std::string, std::string> environment() const {
        auto env = gallery::program_environment(home.path().string());
        env["LANGUAGE"] = "en";
        return env;
    }

    fs::path settings_file() const { return home / "launcher" / "settings.json"; }
    std::string stored() const { return support::read_file(settings_file()); }

    void store(const std::string& json) {
        fs::create_directories(home / "launcher");
        std::ofstream(settings_file()) << json;
    }

    // Plays `steps` into the look page and reads the grab.
    void show(const std::string& steps, const std::map<std::string, std::string>& extra = {}) {
        auto env = environment();
        const fs::path grab = home / "grab";
        fs::remove_all(grab);
        env["QT_QPA_PLATFORM"] = "offscreen";
        env["TORVANE_LAUNCHER_MOTION"] = "off";
        env["TORVANE_TEST_PAGE"] = "LookSettings";
        env["TORVANE_TEST_POINTER"] = steps;
        env["TORVANE_TEST_WINDOW_GRAB"] = grab.string();
        for (const auto& [name, value] : extra) env[name] = value;
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.err.find("test pointer: no item"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("qrc:/window/settings/controls"), std::string::npos) << ran.err;
        auto picture = pictures::decode_picture_fitted(grab / "window.png", 4096);
        ASSERT_TRUE(picture) << picture.error().message();
        shot = std::move(*picture);
        auto facts = json::parse(support::read_file(grab / "window.json"));
        ASSERT_TRUE(facts);
        elements.clear();
        const auto* list = facts->find("elements");
        ASSERT_TRUE(list && list->as_array());
        for (const auto& item : *list->as_array()) {
            const auto* id = item.find("id");
            const auto* visible = item.find("visible");
            if (!id || !id->as_string() || (visible && visible->as_bool() && !*visible->as_bool())) continue;
            Element e{gallery::number(item.find("x")), gallery::number(item.find("y")),
                      gallery::number(item.find("width")), gallery::number(item.find("height")), true, {}};
            if (const auto* text = item.find("text"); text && text->as_string()) e.text = *text->as_string();
            const std::string& name = *id->as_string();
            elements.emplace(name, e);
        }
    }

    bool shows(const std::string& id) const { return elements.contains(id); }
    // How many of System's and every language's entries are shown.
    int menu_entries() const {
        int n = shows("language-pick-system") ? 1 : 0;
        for (std::size_t i = 0; i < i18n::language_count; ++i)
            n += shows("language-pick-" + std::string(i18n::language_code(static_cast<i18n::Language>(i)))) ? 1 : 0;
        return n;
    }
    const Element& element(const std::string& id) const {
        static const Element none;
        const auto found = elements.find(id);
        if (found == elements.end()) {
            ADD_FAILURE() << "no visible element " << id;
            return none;
        }
        return found->second;
    }
    std::uint32_t pixel(double x, double y) const {
        const auto* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + static_cast<std::size_t>(x)) * 4];
        return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
};

// Far from every control of the page.
constexpr const char* elsewhere = "click-at 1100 700";

TEST_F(LookPages, TheGlassMenuListsEveryLanguageAndScrollsPast360Px) {
    show("click language-picker");
    ASSERT_TRUE(shows("language-menu"));
    EXPECT_EQ(menu_entries(), 88);
    for (const char* id : {"language-pick-system", "language-pick-en", "language-pick-de", "language-pick-pt-br"})
        EXPECT_TRUE(shows(id)) << id;
    EXPECT_EQ(element("language-list").height, 360);
    const Element& picker = element("language-picker");
    const Element& menu = element("language-menu");
    EXPECT_EQ(menu.width, 220);
    EXPECT_EQ(menu.y, picker.y + 40);
    EXPECT_EQ(menu.x + menu.width, picker.x + picker.width);
}

TEST_F(LookPages, PickingGermanWritesAppliesAndClosesTheMenu) {
    const fs::path catalogue = home / "de.json";
    std::ofstream(catalogue) << R"({"Language": "Sprache"})";
    show("click language-picker;click language-pick-de", {{"TORVANE_TEST_CATALOGUE", "de=" + catalogue.string()}});
    EXPECT_FALSE(shows("language-menu"));
    EXPECT_NE(stored().find(R"("language": "de")"), std::string::npos) << stored();
    EXPECT_EQ(element("language-row-title").text, "Sprache");
    EXPECT_EQ(element("language-picker-label").text, "Deutsch");
}

TEST_F(LookPages, SystemDescribesTheComputersLanguage) {
    // The window follows the computer into German, German's own sentence included.
    show("wait 0", {{"LANGUAGE", "de_DE"}});
    EXPECT_EQ(element("language-row-description").text,
              "System folgt der Sprache deines Computers: hier Deutsch. Noch nicht übersetzte Texte erscheinen auf Englisch.");
    EXPECT_EQ(element("language-picker-label").text, "System");
}

// A press outside closes the glass menu from the window's press filter, and
// the click of a press on the button itself is ignored; the flat menu stays.
TEST_F(LookPages, OutsidePressesCloseOnlyTheGlassMenu) {
    struct Case {
        const char* name;
        const char* settings;
        std::string steps;
        bool open;
    };
    const Case cases[] = {
        {"glass, elsewhere", "{}", std::string("click language-picker;") + elsewhere, false},
        {"glass, the button again", "{}", "click language-picker;click language-picker", false},
        {"flat, elsewhere", R"({"theme": "nord"})", std::string("click language-picker;") + elsewhere, true},
        {"flat, the button again", R"({"theme": "nord"})", "click language-picker;click language-picker", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.settings);
        show(c.steps);
        EXPECT_EQ(shows("language-menu"), c.open);
        if (c.open) {
            // The flat menu holds all 88 rows of 30 px; past the window's
            // bottom edge it scrolls rather than run off it.
            EXPECT_FALSE(shows("language-list"));
            EXPECT_TRUE(shows("language-pick-vec"));
            EXPECT_GE(element("language-menu").height, 300);
        }
    }
}

// After Tab the language picker and an accent swatch carry the two focus
// rings outside their boxes, the outer one in the accent used for text, in
// either look; Space on a ringed swatch chooses it.
TEST_F(LookPages, FocusedLookControlsAreRingedInEitherLook) {
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "glass");
        store(flat ? R"({"appearance": "dark", "theme": "nord"})" : R"({"appearance": "dark"})");
        settings::Settings chosen;
        chosen.appearance = shared_enums::Appearance::Dark;
        if (flat) chosen.theme = "nord";
        const colour::Colour ring = colour::rgb_from_hsla(
            appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, "dark").accent_text);
        for (const char* id : {"language-picker", "accent-pink"}) {
            SCOPED_TRACE(id);
            show("wait 100");
            const Element control = element(id);
            const double x = control.x - 3, y = control.y + control.height / 2;
            const std::uint32_t plain = pixel(x, y);
            show(std::string("key Tab; focus ") + id + "; wait 100");
            const std::uint32_t ringed = pixel(x, y);
            EXPECT_NE(ringed, plain);
            for (const int shift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>((ringed >> shift) & 0xff), static_cast<int>((ring >> shift) & 0xff), 3)
                    << std::hex << ringed << " against " << ring;
        }
        show("key Tab; focus accent-pink; key Space; wait 100");
        EXPECT_NE(stored().find(R"("accent": "pink")"), std::string::npos) << stored();
    }
}

TEST_F(LookPages, AThemeCardSavesItsAccentForTheSettingsCommand) {
    show("click launcher-theme-Nord");
    for (const char* id : {"accent-violet", "accent-blue", "accent-pink", "accent-any", "background-choose"})
        EXPECT_TRUE(shows(id)) << id;
    EXPECT_FALSE(shows("background-reset"));
    EXPECT_NE(stored().find(R"("theme": "nord")"), std::string::npos) << stored();
    const auto printed = window_test::run_program(support::launcher_path(), {"settings"}, environment());
    ASSERT_EQ(printed.exit_code, 0) << printed.err;
    EXPECT_NE(printed.out.find("#88c0d0"), std::string::npos) << printed.out;
}

TEST_F(LookPages, TracksWriteTheFileOnReleaseOnly) {
    show("press look-slider-0 0.999");
    EXPECT_EQ(element("look-slider-0-value").text, "16%");
    EXPECT_FALSE(fs::exists(settings_file()));

    show("press look-slider-0 0.999;release look-slider-0 0.999;press look-slider-1 0.5;release look-slider-1 0.5");
    EXPECT_EQ(element("look-slider-0-value").text, "16%");
    EXPECT_EQ(element("look-slider-1-value").text, "24 px");
    EXPECT_NE(stored().find(R"("glass": 16)"), std::string::npos) << stored();
    EXPECT_NE(stored().find(R"("blur": 24)"), std::string::npos) << stored();
}

TEST_F(LookPages, TheHueStripPicksByItsRecordedBounds) {
    // Held in the middle: the accent follows at once, nothing is written yet.
    show("wait 0");
    const Element fill = element("look-slider-0-fill");
    const std::uint32_t before = pixel(fill.x + fill.width / 2, fill.y + fill.height / 2);
    show("press accent-hue 0.5");
    EXPECT_FALSE(fs::exists(settings_file()));
    EXPECT_NE(pixel(fill.x + fill.width / 2, fill.y + fill.height / 2), before);
    const Element strip = element("accent-hue");
    const Element marker = element("accent-hue-marker");
    EXPECT_NEAR(marker.x + marker.width / 2, strip.x + strip.width / 2, 1);
    EXPECT_TRUE(shows("accent-any"));

    struct Case {
        const char* fraction;
        const char* stored;
    };
    for (const Case& c : {Case{"0.5", R"("accent": "180")"}, Case{"0.999", R"("accent": "0")"}}) {
        show(std::string("press accent-hue ") + c.fraction + ";release accent-hue " + c.fraction);
        EXPECT_NE(stored().find(c.stored), std::string::npos) << c.fraction << ": " << stored();
    }
}

TEST_F(LookPages, APickedPictureIsImportedAndACancelChangesNothing) {
    show("click background-choose;settle", {window_test::file_dialog_cancel()});
    EXPECT_FALSE(fs::exists(settings_file()));
    EXPECT_FALSE(shows("background-error"));
    EXPECT_FALSE(shows("background-reset"));

    // A failed import shows its message below and changes nothing.
    const fs::path small = home / "small.png";
    std::ofstream(small, std::ios::binary) << support::png_bytes(64, 48);
    show("click background-choose;settle", {window_test::file_dialog_picks({small})});
    EXPECT_EQ(element("background-error").text, small.string() + " is 64×48: too small to fill Home.");
    EXPECT_FALSE(shows("background-reset"));

    const fs::path picture = home / "dusk.png";
    std::ofstream(picture, std::ios::binary) << support::png_bytes(96, 64);
    show("click background-choose;settle", {window_test::file_dialog_picks({picture})});
    EXPECT_NE(stored().find(R"("background": )"), std::string::npos) << stored();
    EXPECT_TRUE(shows("background-reset"));
    EXPECT_FALSE(shows("background-error"));

    // "Landscape" goes back to the landscape and hides itself.
    show("click background-choose;settle;click background-reset", {window_test::file_dialog_picks({picture})});
    EXPECT_EQ(stored().find(R"("background")"), std::string::npos) << stored();
    EXPECT_FALSE(shows("background-reset"));
}

// With settings.json unwritable, a language or a theme chosen here is kept in
// the window and the settings-save banner says the save failed.
TEST_F(LookPages, AChoiceThatCannotBeSavedShowsTheSaveBanner) {
    struct Case {
        const char* name;
        const char* steps;
        const char* kept;  // an element that shows the choice was applied
        const char* text;  // and its text, when it has one
    };
    const Case cases[] = {
        {"language", "click language-picker;click language-pick-de", "language-picker-label", "Deutsch"},
        {"theme", "click launcher-theme-Nord", "accent-violet", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(settings_file());
        fs::create_directories(settings_file() / "in-the-way");
        show(c.steps);
        ASSERT_TRUE(shows("settings-save-title"));
        // German is applied at once: the banner speaks it too.
        if (c.text == nullptr) {
            EXPECT_EQ(element("settings-save-title").text, "Settings were not saved.");
        }
        EXPECT_TRUE(shows("settings-save-retry"));
        ASSERT_TRUE(shows(c.kept));
        if (c.text) {
            EXPECT_EQ(element(c.kept).text, c.text);
        }
    }
}

}  // namespace
