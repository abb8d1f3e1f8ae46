/*
 * Stores laid-out bounds and sizes in shared cells, and shapes the tab area's glass from a size
 * remembered that way.
 */
#include "frame/recorders.hpp"

#include <cmath>

namespace frame {

void record_row_bounds(const RowBoundsMap& map, std::string_view name, const Bounds& b) {
    if (!map) return;
    // The map's transparent comparison finds a string_view directly, so a std::string is built
    // only for a name's first record.
    auto it = map->find(name);
    if (it == map->end()) {
        map->emplace(std::string(name), b);
    } else {
        it->second = b;
    }
}

void record_tab_size(const TabSizeCell& cell, const Bounds& b) {
    if (cell) *cell = Size{b.width, b.height};
}

TabGlass tab_glass(const Bounds& b, std::optional<Size> tabs) {
    const float w = std::round(b.width);
    const float h = std::round(b.height);
    if (tabs) {
        const float tw = std::round(tabs->width);
        const float th = std::round(tabs->height);
        // Both gaps are tested on rounded sizes. An area of 400 x 300 with tabs of 200 x 40 leaves
        // 200 and 260, so the body starts 40 px down and the corner square sits at 200, 24 from
        // the origin.
        if (w - tw >= TAB_GLASS_MIN_RIGHT && h - th >= TAB_GLASS_MIN_BELOW) {
            return TabGlass{
                .surfaces = {GlassSurface{{b.x, b.y, tw, th}, {18, 18, 0, 0}},
                             GlassSurface{{b.x, b.y + th, w, h - th}, {0, 20, 20, 20}}},
                .concave_corner = Bounds{b.x + tw, b.y + th - TAB_GLASS_CORNER, TAB_GLASS_CORNER,
                                         TAB_GLASS_CORNER},
            };
        }
    }
    return TabGlass{.surfaces = {GlassSurface{b, {20, 20, 20, 20}}}, .concave_corner = std::nullopt};
}

}  // namespace frame
