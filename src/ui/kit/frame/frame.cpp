/*
 * Turns positions, palettes and picker values into flat lists of coloured quads. The functions
 * keep no state; those given bounds add that origin, so the results are in the same space as the
 * bounds.
 */
#include "frame/frame.hpp"

#include "glass_ui/glass_ui.hpp"

namespace frame {

ScrollbarColours scrollbar_colours(const appearance::Palette& palette) {
    if (palette.glass) return {{0, 0, 0, 0}, glass_ui::ink(0.14F)};
    return {palette.field, palette.text_muted};
}

std::vector<Quad> scrollbar_quads(const scrollbar::ThumbGeometry& g, const ScrollbarColours& colours) {
    // An empty list means there is nothing to paint: the track goes away together with the thumb.
    if (!g.visible) return {};
    const scrollbar::Quad thumb = scrollbar::thumb_quad(g);
    return {Quad{g.track.x, g.track.y, g.track.width, g.track.height, colours.track},
            Quad{thumb.x, thumb.y, thumb.width, thumb.height, colours.thumb}};
}

colour::Colour hue_colour(float hue) {
    // The accent's own rule with the picker's chroma and lift.
    return colour::from_hue(hue, 0.558F, 0.271F);
}

std::vector<Quad> hue_strip_quads(const Bounds& b, std::optional<float> hue, colour::Hsla marker) {
    std::vector<Quad> quads;
    quads.reserve(61);
    const float w = b.width / 60.0F;
    for (int i = 0; i < 60; ++i) {
        quads.push_back({b.x + w * static_cast<float>(i), b.y, w, b.height,
                         colour::hsla_from_rgb(hue_colour(static_cast<float>(i) * 6.0F))});
    }
    // Half the marker's 3 px is taken off to centre it on the hue: in a 300 px strip, hue 120
    // gives 98.5 to 101.5. It comes last, after the segments it overlaps.
    if (hue) quads.push_back({b.x + b.width * *hue / 360.0F - 1.5F, b.y, 3, b.height, marker});
    return quads;
}

std::vector<Quad> edge_rect_quads(const Bounds& b, std::span<const plate::PlateRect> rects) {
    std::vector<Quad> quads;
    quads.reserve(rects.size());
    for (const plate::PlateRect& r : rects) {
        // The plate places its box relative to its own corner, so the origin is added below.
        const plate::Box box = plate::place(r, b.width, b.height);
        quads.push_back({b.x + box.x0, b.y + box.y0, box.x1 - box.x0, box.y1 - box.y0, r.colour});
    }
    return quads;
}

}  // namespace frame
