// The program's back end as the window calls it: the start record's plain
// calls wrapped into the Launcher's C++ forms.
#pragma once

#include <array>

#include "platform/error.hpp"
#include "settings/record.hpp"
#include "window/window.hpp"

namespace window {

// What a call replied, or that it failed without a word.
platform::Result<void> saved_through(const Start& start, const settings::Settings& record);
// The consent switches (performance, crashes, bugs, benchmarks) as the player's answer.
platform::Result<void> consent_saved_through(const Start& start, const std::array<bool, 4>& choices);

}  // namespace window
