/*
 * Turns a step size and a step count into the rectangles of a panel with stair-cut corners.
 * `fill_rects` and `edge_rects` measure from either side, so they need no panel size;
 * `glass_plate` colours and joins their results, and `place` gives positions once width and height
 * are known.
 */
#include "plate/plate.hpp"

namespace plate {
namespace {

constexpr Coord near(float v) { return {false, v}; }
constexpr Coord far(float v) { return {true, v}; }

}  // namespace

// With step 4 and depth 2 the cut is 8: strips inset by 8 and then 4 cover the outer and next 4 px
// at top and bottom, and one full-width block fills the rest. Depth 0 leaves that block alone.
std::vector<PlateRect> fill_rects(float step, std::uint32_t depth) {
    const float s = step;
    const float b = static_cast<float>(depth) * s;
    std::vector<PlateRect> out;
    out.reserve(2 * depth + 1);
    for (std::uint32_t j = 0; j < depth; ++j) {
        const float inset = b - static_cast<float>(j) * s;
        const float y = static_cast<float>(j) * s;
        out.push_back({near(inset), far(inset), near(y), near(y + s)});
        out.push_back({near(inset), far(inset), far(y + s), far(y)});
    }
    out.push_back({near(0), far(0), near(b), far(b)});
    return out;
}

std::vector<PlateRect> edge_rects(float step, std::uint32_t depth, float edge_width) {
    const float s = step;
    const std::uint32_t n = depth;
    const float b = static_cast<float>(n) * s;
    const float w = edge_width;
    std::vector<PlateRect> out;
    out.reserve(4 + 4 * 2 * n);
    // Top: the line across, then the left upright; bottom: the line, then the right one.
    out.push_back({near(b), far(b), near(0), near(w)});
    // Starts `w` below the cut because the staircase's last tread, or the top line at depth 0,
    // already covers that corner; an overlap would show in a translucent colour.
    out.push_back({near(0), near(w), near(b + w), far(b + w)});
    out.push_back({near(b), far(b), far(w), far(0)});
    out.push_back({far(w), far(0), near(b + w), far(b + w)});
    // Each corner's staircase, measured from its own sides.
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            for (std::uint32_t k = 0; k < n; ++k) {
                const float fk = static_cast<float>(k);
                const float riser = static_cast<float>(n - k) * s;
                // `a` lies nearer the side than `z`, so the right side swaps them to keep x0 left
                // of x1: 8 to 9 becomes 91 to 92 in a width of 100.
                const auto across = [&](float a, float z) {
                    return right ? std::pair{far(z), far(a)} : std::pair{near(a), near(z)};
                };
                const auto down = [&](float a, float z) {
                    return bottom ? std::pair{far(z), far(a)} : std::pair{near(a), near(z)};
                };
                // Step 4, depth 2, width 1, k = 0: the riser spans x 8 to 9, y 1 to 5, its tread x
                // 4 to 8, y 4 to 5, and the next riser starts at x 4, y 5.
                auto [rx0, rx1] = across(riser, riser + w);
                auto [ry0, ry1] = down(fk * s + w, (fk + 1) * s + w);
                out.push_back({rx0, rx1, ry0, ry1});
                auto [tx0, tx1] = across(static_cast<float>(n - k - 1) * s, riser);
                auto [ty0, ty1] = down((fk + 1) * s, (fk + 1) * s + w);
                out.push_back({tx0, tx1, ty0, ty1});
            }
        }
    }
    return out;
}

Plate glass_plate(float step, std::uint32_t depth, std::optional<Hsla> fill, std::optional<PlateEdge> edge) {
    Plate plate;
    if (fill) {
        for (auto r : fill_rects(step, depth)) {
            r.colour = *fill;
            plate.rects.push_back(r);
        }
    }
    if (edge) {
        for (auto r : edge_rects(step, depth, edge->width)) {
            r.colour = edge->colour;
            plate.rects.push_back(r);
        }
    }
    return plate;
}

// Nothing is clamped: a cut of 8 in a width of 10 gives x0 = 8 and x1 = 2.
Box place(const PlateRect& rect, float width, float height) {
    const auto x = [&](Coord c) { return c.from_end ? width - c.value : c.value; };
    const auto y = [&](Coord c) { return c.from_end ? height - c.value : c.value; };
    return {x(rect.x0), x(rect.x1), y(rect.y0), y(rect.y1)};
}

}  // namespace plate
