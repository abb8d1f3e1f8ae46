// The settings rows of how the game runs, as plain data: what the window does
// while the game plays, whether registry mods update by themselves, and which
// build profile native mods use; each option's id, label and whether it is
// chosen, and the record a click leaves.
#pragma once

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

}  // namespace while_playing
