/*
 * Builds headings and choice strips as plain data, and switches the card form of settings rows on
 * for a scope. A strip reads the server's current value once, when built; its pick later writes
 * through the view and redraws.
 */
#include "page_handlers/page_pieces.hpp"

#include "backend/tags.hpp"
#include "build_import/build_import.hpp"
#include "glass_ui/glass_ui.hpp"

namespace page_handlers {

BuildTagHeading build_tag_heading(std::string_view tag) {
    BuildTagHeading heading;
    if (auto nightly = backend::nightly_label(tag)) {
        heading.text = std::move(*nightly);
    } else if (auto imported = build_import::imported_build_label(tag)) {
        heading.text = std::move(*imported);
    } else {
        // "v1.2" becomes "1.2"; an empty tag or one of nothing but "v" gives an empty heading.
        const auto first = tag.find_first_not_of('v');
        heading.text = first == std::string_view::npos ? std::string() : std::string(tag.substr(first));
    }
    return heading;
}

std::pair<std::string_view, std::string_view> split_setting_name(std::string_view setting) {
    const auto dot = setting.find('.');
    if (dot == std::string_view::npos) return {};
    return {setting.substr(0, dot), setting.substr(dot + 1)};
}

ChoiceStrip server_choice_setting(const std::shared_ptr<ServerSettingsView>& view, std::string id_prefix,
                                  std::string setting, const ChoiceOptions& options) {
    ChoiceStrip strip;
    // Both views point into `setting`, which is moved into the pick below, so they may be used
    // only before that.
    const auto [section, key] = split_setting_name(setting);
    const std::string current = view ? view->server_setting_text(section, key) : std::string();
    bool chosen = false;
    for (const auto& [value, label] : options) {
        // If two options share the current value, just the first is selected; if none matches,
        // none is.
        const bool selected = !chosen && value == current;
        chosen = chosen || selected;
        strip.segments.push_back({id_prefix + "-" + label, value, label, selected});
    }
    strip.id_prefix = std::move(id_prefix);
    strip.pick = [weak = std::weak_ptr(view), setting = std::move(setting)](const std::string& value) {
        if (auto v = weak.lock()) {
            v->set_server_setting(setting, value);
            v->redraw();
        }
    };
    return strip;
}

// The old flag is saved before the body sets it, so nested scopes must end in reverse order.
SettingsCardsOn::SettingsCardsOn() : saved_(glass_ui::look_state().settings_cards_on) {
    glass_ui::look_state().settings_cards_on = true;
}

SettingsCardsOn::~SettingsCardsOn() { glass_ui::look_state().settings_cards_on = saved_; }

}  // namespace page_handlers
