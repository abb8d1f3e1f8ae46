/*
 * Builds the language row from the stored setting and handles the clicks that open, close and
 * choose from its menu. language_picker only reads the MenuState, while the other functions change
 * it. press_outside leaves a mark there that the next click_picker consumes, so one mouse press
 * cannot close the menu and open it again.
 */
#include "language_page/language_page.hpp"

#include "glass_ui/glass_ui.hpp"

namespace language_page {

namespace {

constexpr std::string_view system_label = "System";

std::string entry_id(std::optional<i18n::Language> language) {
    if (!language) return "language-pick-system";
    return "language-pick-" + std::string(i18n::language_code(*language));
}

}  // namespace

Picker language_picker(const std::optional<shared_enums::Language>& setting, const MenuState& menu,
                       const appearance::Palette& palette, const i18n::EnvironmentLookup& environment) {
    Picker picker;
    std::optional<std::string> description;
    // The environment is looked up only while no language is set.
    if (!setting) {
        const i18n::Language system = i18n::detect_system_language(environment);
        description = i18n::translate_with(
            "System follows your computer's language: {language} here. A string not translated yet shows in English.",
            {{"language", i18n::native_name(system)}});
        picker.button_label = std::string(i18n::translate(system_label));
    } else {
        // The cast relies on both Language enums giving the same number to the same language, as
        // do the selected test and choose_language below.
        picker.button_label = std::string(i18n::native_name(static_cast<i18n::Language>(*setting)));
    }
    picker.row = launcher_view::themed_setting_row(std::string(i18n::translate("Language")), std::move(description), palette);
    // A closed menu still returns a complete row and button; only the entries are skipped.
    if (!menu.open) return picker;

    Menu m;
    m.glass = palette.glass;
    if (palette.glass) {
        m.top = 40;
        m.list_max_height = 360;
        m.background = glass_ui::look_state().light ? colour::Hsla{0, 0, 1, 0.94F}
                                                    : colour::hsla_from_rgb(0x16112b, 0.94F);
    } else {
        m.top = 38;
        m.background = palette.surface_sunken;
    }
    m.entries.push_back({entry_id(std::nullopt), std::string(i18n::translate(system_label)), !setting});
    // Casting the index needs the enum's values to run from 0 to language_count - 1 without gaps.
    for (std::size_t i = 0; i < i18n::language_count; ++i) {
        const auto language = static_cast<i18n::Language>(i);
        const bool selected = setting && static_cast<i18n::Language>(*setting) == language;
        m.entries.push_back({entry_id(language), std::string(i18n::native_name(language)), selected});
    }
    picker.menu = std::move(m);
    return picker;
}

// With the menu open, a press at (100, 40) closes it and the click at the same point is ignored; a
// plain toggle would open it again. The mark is cleared on whichever click comes first, so it can
// swallow one click at most. A click not from the pointer always toggles.
bool click_picker(MenuState& menu, bool from_pointer, float x, float y) {
    const bool marked = menu.outside_press;
    menu.outside_press = false;
    if (marked && from_pointer && x == menu.press_x && y == menu.press_y) return false;
    menu.open = !menu.open;
    return true;
}

bool press_outside(MenuState& menu, bool glass, float x, float y) {
    if (!glass || !menu.open) return false;
    menu.open = false;
    menu.outside_press = true;
    menu.press_x = x;
    menu.press_y = y;
    return true;
}

std::optional<std::string> choose_language(settings::Settings& settings, const SaveSettings& save, MenuState& menu,
                                           std::optional<shared_enums::Language> choice) {
    // Set before saving because save is handed the whole settings object.
    settings.language = choice;
    std::optional<std::string> error;
    if (save)
        if (auto saved = save(settings); !saved) error = saved.error().message();
    // Asks the settings rather than using choice, which is empty for System.
    i18n::set_language(static_cast<i18n::Language>(settings.interface_language()));
    menu.open = false;
    return error;
}

}  // namespace language_page
