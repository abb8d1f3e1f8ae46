// The program's back end as the window calls it: the start record's plain
// calls wrapped into the Launcher's C++ forms.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "base/error.hpp"
#include "json/value.hpp"
#include "settings/record.hpp"
#include "window/window.hpp"

namespace window {

// What a call replied, or that it failed without a word.
base::Result<void> saved_through(const Start& start, const settings::Settings& record);
// The consent switches (performance, crashes, bugs, benchmarks) as the player's answer.
base::Result<void> consent_saved_through(const Start& start, const std::array<bool, 4>& choices);

// The lists the program reads now, as their JSON record (ports, home_packs, instances).
base::Result<json::Value> lists_read_through(const Start& start);
// Removes the listed pack in `folder`: a port ("port") or a home pack ("home").
base::Result<void> pack_removed_through(const Start& start, std::string_view kind, const std::filesystem::path& folder);

}  // namespace window
