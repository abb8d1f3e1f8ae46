// The settings rows of how the game runs, as plain data: what the window does
// while the game plays, whether registry mods update by themselves, and which
// build profile native mods use; each option's id, label and whether it is
// chosen, and the record a click leaves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/record.hpp"

namespace while_playing {

struct Option {
    std::string id;     // the control's id, "-" and the untranslated label
    std::string label;  // translated
    bool selected = false;
};

struct Row {
    std::string label;
    std::string description;
    std::vector<Option> options;  // a choice; empty for a switch
    bool on = false;              // a switch's state
};

// "While playing": Stay or Minimise (the older "hide" shows as Minimise).
Row while_playing_row(const settings::Settings& settings);
// "Update registry mods automatically": on unless switched off.
Row mods_update_row(const settings::Settings& settings);
// "Native mods": the profile chosen, else release for the older flag, else performance.
Row native_profile_row(const settings::Settings& settings);

// A click on an option or a switch by its id; false for an id none of these rows has.
bool apply(settings::Settings& settings, std::string_view id);

// "Game architecture": only on an ARM64 computer (none elsewhere).
std::optional<Row> architecture_row(const settings::Settings& settings, bool host_is_arm64);
// A click on an architecture option: true when it changed the choice, so the
// releases are looked at again for it; the same choice again changes nothing.
bool choose_architecture(settings::Settings& settings, std::string_view id);

// A row whose control is a text field.
struct FieldRow {
    std::string label;
    std::string description;
    std::string placeholder;
    bool problem = false;  // the description is what is wrong with the text
};
// "Proxy": the description while the field has the focus or its text is a
// usable address, else what is wrong with it (credentials shown as "***").
FieldRow proxy_row(std::string_view typed, bool focused);
// What the proxy field's text stores: trimmed, none when that leaves nothing.
std::optional<std::string> stored_proxy(std::string_view typed);
// "Game arguments".
FieldRow game_args_row();

}  // namespace while_playing
