// What the window's canvases paint, as quads in window pixels: the scroll bar,
// the accent hue strip and the plate's rectangles.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "appearance/appearance.hpp"
#include "colour/colour.hpp"
#include "plate/plate.hpp"
#include "scrollbar/scrollbar.hpp"

namespace frame {

struct Bounds {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Bounds&) const = default;
};

struct Quad {
    float x = 0, y = 0, width = 0, height = 0;
    colour::Hsla colour{0, 0, 0, 0};
    bool operator==(const Quad&) const = default;
};

// The scroll bar's colours: a clear track and ink at 0.14 in the glass look,
// the field and the muted text otherwise.
struct ScrollbarColours {
    colour::Hsla track;
    colour::Hsla thumb;
};
ScrollbarColours scrollbar_colours(const appearance::Palette& palette);
// The track and thumb quads; none when the thumb is not shown.
std::vector<Quad> scrollbar_quads(const scrollbar::ThumbGeometry& g, const ScrollbarColours& colours);

// The accent picker's colour of a hue in degrees.
colour::Colour hue_colour(float hue);
// Sixty segments of six degrees, then the marker when a hue is set.
std::vector<Quad> hue_strip_quads(const Bounds& b, std::optional<float> hue, colour::Hsla marker);

// One quad per plate rectangle, in list order.
std::vector<Quad> edge_rect_quads(const Bounds& b, std::span<const plate::PlateRect> rects);

}  // namespace frame
