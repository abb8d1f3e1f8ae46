/*
 * Builds the source picker's options, the dimmed chip and the callback that receives the picked
 * value.
 */
#include "i18n/i18n.hpp"
#include "mods_page/mods_page.hpp"

namespace mods_page {

SourcePicker mods_source_picker(std::uint8_t selected, std::function<void(std::uint8_t)> pick) {
    SourcePicker picker;
    struct Source {
        std::uint8_t value;
        std::string_view label;
    };
    // This is the display order, not the order of the values: 2 comes before 0.
    constexpr Source sources[] = {{SOURCE_TORVANE, "Torvane"}, {SOURCE_MODRINTH, "Modrinth"}};
    for (const auto& s : sources) {
        // The id uses the untranslated label, so it stays "mods-source-Modrinth" in every
        // language. A selected value matching neither source marks none.
        picker.options.push_back({s.value, picker.id_prefix + "-" + std::string(s.label),
                                  std::string(i18n::translate(s.label)), s.value == selected});
    }
    picker.chip.label = std::string(i18n::translate("CurseForge (coming soon)"));
    picker.pick = std::move(pick);
    return picker;
}

}  // namespace mods_page
