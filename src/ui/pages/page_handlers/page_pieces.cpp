/*
 * Builds the heading text for a game build's tag and holds the settings cards flag on for the
 * length of a scope.
 */
#include "page_handlers/page_pieces.hpp"

#include "build_import/build_import.hpp"
#include "game_builds/tags.hpp"
#include "glass_ui/glass_ui.hpp"

namespace page_handlers {

BuildTagHeading build_tag_heading(std::string_view tag) {
    BuildTagHeading heading;
    if (auto nightly = game_builds::nightly_label(tag)) {
        heading.text = std::move(*nightly);
    } else if (auto imported = build_import::imported_build_label(tag)) {
        heading.text = std::move(*imported);
    } else {
        // Strips the whole run of leading "v"s: "v1.2" gives "1.2", while "vv" or an empty tag
        // gives an empty heading.
        const auto first = tag.find_first_not_of('v');
        heading.text = first == std::string_view::npos ? std::string() : std::string(tag.substr(first));
    }
    return heading;
}

SettingsCardsOn::SettingsCardsOn() : saved_(glass_ui::look_state().settings_cards_on) {
    glass_ui::look_state().settings_cards_on = true;
}

SettingsCardsOn::~SettingsCardsOn() { glass_ui::look_state().settings_cards_on = saved_; }

}  // namespace page_handlers
