// The interface-language row: a drop-down of "System" and every interface
// language, its open menu, and choosing an entry. Drawn anew every frame from
// the state the Launcher keeps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "appearance/appearance.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/settings/look_pages.hpp"
#include "launcher_view/shared/flat_widgets.hpp"
#include "settings/settings.hpp"

namespace language_page {

// Kept in the Launcher.
using MenuState = launcher_view::LanguageMenuState;
// Writes settings.json; an empty one keeps the change in memory.
using SaveSettings = std::function<base::Result<void>(const settings::Settings&)>;

struct Entry {
    std::string id;  // "language-pick-system", "language-pick-{code}"
    std::string label;
    bool selected = false;
};

struct Menu {
    bool glass = false;
    float width = 220;
    float top = 0;                          // below the picker's top: 40 glass, 38 flat
    std::optional<float> list_max_height;   // the glass list scrolls past 360 px
    colour::Hsla background;
    std::vector<Entry> entries;
};

struct Picker {
    launcher_view::SettingRow row;
    std::string button_label;  // "System" translated, else the language's own name
    std::optional<Menu> menu;  // while open
};

// The language `setting` (none = System) as the row shows it; the system's
// language is asked through `environment` on every call.
Picker language_picker(const std::optional<shared_enums::Language>& setting, const MenuState& menu,
                       const appearance::Palette& palette, const i18n::EnvironmentLookup& environment);

// A click on "language-picker"; false when it was ignored.
bool click_picker(MenuState& menu, bool from_pointer, float x, float y);
// A mouse press outside the open menu: closes it in the glass look only.
// Returns whether anything changed.
bool press_outside(MenuState& menu, bool glass, float x, float y);

// Stores, saves, applies and closes. The language is applied even when the
// save fails; the failure is returned for the settings pages to show.
std::optional<std::string> choose_language(settings::Settings& settings, const SaveSettings& save, MenuState& menu,
                                           std::optional<shared_enums::Language> choice);

}  // namespace language_page
