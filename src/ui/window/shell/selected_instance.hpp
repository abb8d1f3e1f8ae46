// The instance the window's pages show and act on.
#pragma once

#include "launcher_view/shell/launcher.hpp"
#include "page_handlers/page_state.hpp"

namespace window {

// The one the settings name, else the first listed (the lists read first if
// they are not yet); none without a back end or with nothing listed.
const instances::ListedInstance* selected_instance(launcher_view::Launcher& live);

}  // namespace window
