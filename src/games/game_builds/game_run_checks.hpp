// Small questions the window asks around a game run: the player's extra
// arguments, why a crash report says the game stopped, whether the Vulkan
// renderer crashed before its first frame, and an outfit with items laid over it.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_context/child_command.hpp"

namespace wardrobe {
struct Entry;
}

namespace run_context {
class Folders;
}

namespace game_builds {


// The settings' `game_args`, split as a command line, after the arguments already there.
void add_game_args(const run_context::Folders& folders, run_context::ChildCommand& command);
// The exception lines after "Description:", joined by spaces.
std::optional<std::string> crash_report_cause(std::string_view report);
// The description paragraph of a report: after the first line that begins
// with "Description:" and the blank lines behind it, each line trimmed, up to
// a blank line or one that begins with a tab (a stack trace). Views into `report`.
std::vector<std::string_view> description_lines(std::string_view report);
// The last renderer line before any first-frame line names Vulkan.
bool vulkan_crashed_before_first_frame(const std::deque<std::string>& lines);

using Outfit = std::map<std::string, std::string>;  // slot -> item
// Each listed item in its catalogue slot, a later one winning; unknown items skipped.
Outfit outfit_by_slot(const Outfit& outfit, std::vector<std::string> items, const std::vector<wardrobe::Entry>& catalogue);

}  // namespace game_builds
