// The Launcher's segmented choices drawn into the widgets singleton, so the
// pages' trays run their clicks on the one Launcher.
#pragma once

#include <memory>

#include "launcher_view/shell/launcher.hpp"
#include "window/shared/kit_views.hpp"

namespace window {

// The settings page's places, read from the Launcher as it is now; drawn again
// on each redraw, since a click changes what they show.
void show_launcher_choices(const std::shared_ptr<launcher_view::Launcher>& launcher, KitViews& widgets);

}  // namespace window
