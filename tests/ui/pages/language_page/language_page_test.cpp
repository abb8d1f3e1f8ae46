/*
 * Drives the language picker through its whole path: click_picker and press_outside change a
 * MenuState, language_picker builds the button, row and menu from it, and choose_language saves
 * and applies the choice. The menu state belongs to each test, but the current language and the
 * catalogues are shared by the process, so the fixture puts English back after every test. The
 * environment and the settings folder are passed in, which keeps the machine's own locale and
 * settings out of the results.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "language_page/language_page.hpp"
#include "support/scoped.hpp"

using namespace language_page;
using shared_enums::Language;

namespace {

// The default theme gives the glass look and "nord" a flat one. The other arguments are fixed, so
// the theme is all that differs.
appearance::Palette palette(bool glass) {
    settings::Settings s;
    if (!glass) s.theme = "nord";
    return appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
}

// Answers for LANGUAGE alone and reports other variables as unset. The value is captured by copy,
// because the returned function outlives this call.
i18n::EnvironmentLookup env(std::optional<std::string> language) {
    return [language](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "LANGUAGE") return language;
        return std::nullopt;
    };
}

// Leaves the process in English whatever a test switched to.
struct LanguagePage : ::testing::Test {
    ~LanguagePage() override { i18n::set_language(i18n::english); }
};

}  // namespace

TEST_F(LanguagePage, MenuListsSystemThenEveryLanguageInListOrder) {
    MenuState state;
    EXPECT_FALSE(language_picker(Language::De, state, palette(true), env(std::nullopt)).menu);
    ASSERT_TRUE(click_picker(state, true, 5, 5));
    for (bool glass : {true, false}) {
        const Picker p = language_picker(Language::De, state, palette(glass), env(std::nullopt));
        ASSERT_TRUE(p.menu);
        const auto& entries = p.menu->entries;
        // The count includes the System entry, which also shifts the rest by one: German is
        // language 3 but entry 4.
        ASSERT_EQ(entries.size(), 88U);
        EXPECT_EQ(entries.front().id, "language-pick-system");
        EXPECT_EQ(entries[1].id, "language-pick-en");
        EXPECT_EQ(entries[9].id, "language-pick-pt-br");
        EXPECT_EQ(entries.back().id, "language-pick-vec");
        EXPECT_EQ(entries[4].label, "Deutsch");
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.selected; }), 1);
        EXPECT_TRUE(entries[4].selected);
        EXPECT_EQ(p.button_label, "Deutsch");
        EXPECT_FALSE(p.row.description);
        // Only the glass list scrolls.
        EXPECT_EQ(p.menu->list_max_height.has_value(), glass);
        EXPECT_EQ(p.menu->top, glass ? 40 : 38);
    }
}

TEST_F(LanguagePage, SystemDescribesTheDetectedLanguage) {
    i18n::testing::replace_catalogue(3, "{}");
    MenuState state;
    const Picker p = language_picker(std::nullopt, state, palette(true), env("de_DE"));
    EXPECT_EQ(p.button_label, "System");
    ASSERT_TRUE(p.row.description);
    EXPECT_EQ(p.row.description->text,
              "System follows your computer's language: Deutsch here. A string not translated yet shows in English.");
    // An unknown locale falls back to English, and the description says so.
    const Picker outside = language_picker(std::nullopt, state, palette(true), env("xx_YY"));
    EXPECT_NE(outside.row.description->text.find(": English here."), std::string::npos);
}

TEST_F(LanguagePage, OutsidePressClosesOnlyTheGlassMenuAndSwallowsItsOwnClick) {
    MenuState glass;
    click_picker(glass, true, 0, 0);
    // The second argument here tells whether the look is glass. In click_picker it tells a pointer
    // click from a keyboard activation.
    EXPECT_TRUE(press_outside(glass, true, 12.5F, 7));
    EXPECT_FALSE(glass.open);
    // The same press ending on the button does not reopen it...
    EXPECT_FALSE(click_picker(glass, true, 12.5F, 7));
    EXPECT_FALSE(glass.open);
    // ...the marker is used once; a keyboard activation always toggles.
    press_outside(glass, true, 1, 1);
    // This click lands where the first press did, but that marker is spent and the newer press was
    // at 1, 1, so the menu opens.
    EXPECT_TRUE(click_picker(glass, true, 12.5F, 7));
    EXPECT_TRUE(glass.open);
    // Sets a marker by hand at 0, 0, the very position the keyboard activation passes. It must
    // toggle even so, because a key press has no position to match.
    glass.outside_press = true;
    glass.press_x = glass.press_y = 0;
    EXPECT_TRUE(click_picker(glass, false, 0, 0));

    MenuState flat;
    click_picker(flat, true, 0, 0);
    // The flat menu ignores the press and stays open, so the click that follows closes it as a
    // plain toggle.
    EXPECT_FALSE(press_outside(flat, false, 3, 3));
    EXPECT_TRUE(flat.open);
    EXPECT_TRUE(click_picker(flat, true, 3, 3));
    EXPECT_FALSE(flat.open);
}

TEST_F(LanguagePage, ChoosingWritesAppliesAndCloses) {
    support::TempDir root;
    i18n::testing::replace_catalogue(3, R"({"Language": "Sprache"})");
    settings::Settings s;
    MenuState state;
    const SaveSettings save = [&](const settings::Settings& record) {
        return settings::save_settings_to(root.path(), record);
    };
    click_picker(state, true, 0, 0);
    // False means that the save went through; the failing save further down returns true.
    EXPECT_FALSE(choose_language(s, save, state, Language::De));
    EXPECT_FALSE(state.open);
    EXPECT_EQ(i18n::current_language(), 3);
    std::ifstream in(root.path() / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(R"("language": "de")"), std::string::npos) << text.str();
    // The title comes from the German catalogue set above, so the new language shows in the next
    // picker that is built.
    EXPECT_EQ(language_picker(s.language, state, palette(false), env(std::nullopt)).row.title.text, "Sprache");

    // A failed save still applies the language.
    std::filesystem::remove(root.path() / "settings.json");
    // A directory in the file's place makes the write fail.
    std::filesystem::create_directory(root.path() / "settings.json");
    EXPECT_TRUE(choose_language(s, save, state, Language::Fr));
    EXPECT_EQ(i18n::current_language(), 1);
}
