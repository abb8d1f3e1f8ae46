// The two icon tables, generated from assets/icons at build time.
#pragma once

#include <array>
#include <string_view>

namespace icons::detail {

struct Icon {
    std::string_view name;
    std::string_view svg;
};

extern const std::array<Icon, 34> pixel_icons;
extern const std::array<Icon, 40> glass_icons;

}  // namespace icons::detail
