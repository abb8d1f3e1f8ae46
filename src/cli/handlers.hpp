#pragma once
// The commands whose back ends are part of this build.

#include "cli/entry.hpp"

namespace cli {

// Saves the `desktop_entry` setting, then writes or removes the applications-menu entry.
platform::Result<void> run_desktop_entry(const Invocation& invocation);

}  // namespace cli
