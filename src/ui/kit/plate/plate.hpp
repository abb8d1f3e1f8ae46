// The plate: a flat panel painted as rectangles, whose corners may be cut into
// a staircase. Widgets lay one behind their content as a backdrop layer.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "colour/colour.hpp"

namespace plate {

using colour::Hsla;

// A distance measured from the near edge (left, top) or the far one (right, bottom).
struct Coord {
    bool from_end = false;
    float value = 0;
    bool operator==(const Coord&) const = default;
};

struct PlateRect {
    Coord x0, x1, y0, y1;
    Hsla colour{0, 0, 0, 0};
    bool operator==(const PlateRect&) const = default;
};

struct PlateEdge {
    Hsla colour;
    float width = 1;
};

struct Plate {
    std::vector<PlateRect> rects;  // fill rectangles first, then the edge's
};

std::vector<PlateRect> fill_rects(float step, std::uint32_t depth);
std::vector<PlateRect> edge_rects(float step, std::uint32_t depth, float edge_width);
Plate glass_plate(float step, std::uint32_t depth, std::optional<Hsla> fill, std::optional<PlateEdge> edge);

// A rectangle placed in a box of `width` × `height` at the origin.
struct Box {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool operator==(const Box&) const = default;
};
Box place(const PlateRect& rect, float width, float height);

}  // namespace plate
