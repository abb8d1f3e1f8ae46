// Invisible canvases that remember where the window laid something out, and the
// home page's tab area glass that is shaped from the remembered row of tabs.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.hpp"

namespace frame {

struct Size {
    float width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// The side list's rows by instance name; the window's thread only.
using RowBoundsMap = std::shared_ptr<std::map<std::string, Bounds, std::less<>>>;
// The home page's last painted size of its row of tabs.
using TabSizeCell = std::shared_ptr<std::optional<Size>>;

// Each paint replaces the row's previous bounds; nothing clears them.
void record_row_bounds(const RowBoundsMap& map, std::string_view name, const Bounds& b);
void record_tab_size(const TabSizeCell& cell, const Bounds& b);

// Corner radii: top-left, top-right, bottom-right, bottom-left.
using CornerRadii = std::array<float, 4>;

struct GlassSurface {
    Bounds bounds;
    CornerRadii radii{};
};

// A folder with a tab when the row of tabs leaves room for it, else one rounded
// surface. `concave_corner` is the 16 px square that joins the tab's right side
// to the body's top edge.
struct TabGlass {
    std::vector<GlassSurface> surfaces;
    std::optional<Bounds> concave_corner;
};
inline constexpr float TAB_GLASS_MIN_RIGHT = 36;
inline constexpr float TAB_GLASS_MIN_BELOW = 40;
inline constexpr float TAB_GLASS_CORNER = 16;
TabGlass tab_glass(const Bounds& b, std::optional<Size> tabs);

}  // namespace frame
