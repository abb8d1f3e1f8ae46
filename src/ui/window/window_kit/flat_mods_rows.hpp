// The flat Mods page's result rows as the page's QML reads them: the window
// and the page's benchmark hand over the same maps.
#pragma once

#include <QVariantList>

#include "launcher_view/flat_mods.hpp"

namespace window_kit {

QVariantList flat_mods_row_maps(const launcher_view::FlatModsPage& page);

}  // namespace window_kit
