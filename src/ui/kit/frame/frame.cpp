#include "frame/frame.hpp"

#include <algorithm>
#include <cmath>

#include "glass_ui/glass_ui.hpp"

namespace frame {

ScrollbarColours scrollbar_colours(const appearance::Palette& palette) {
    if (palette.glass) return {{0, 0, 0, 0}, glass_ui::ink(0.14F)};
    return {palette.field, palette.text_muted};
}

std::vector<Quad> scrollbar_quads(const scrollbar::ThumbGeometry& g, const ScrollbarColours& colours) {
    if (!g.visible) return {};
    const scrollbar::Quad thumb = scrollbar::thumb_quad(g);
    return {Quad{g.track.x, g.track.y, g.track.width, g.track.height, colours.track},
            Quad{thumb.x, thumb.y, thumb.width, thumb.height, colours.thumb}};
}

colour::Colour hue_colour(float hue) {
    float h = std::fmod(hue, 360.0F);
    if (h < 0) h += 360.0F;
    const int sector = std::min(5, static_cast<int>(h / 60.0F));
    const float x = 1.0F - std::fabs(std::fmod(h / 60.0F, 2.0F) - 1.0F);
    const float c = 0.558F;
    const float s = c * x;
    float r = 0, g = 0, b = 0;
    switch (sector) {
        case 0: r = c, g = s; break;
        case 1: r = s, g = c; break;
        case 2: g = c, b = s; break;
        case 3: g = s, b = c; break;
        case 4: r = s, b = c; break;
        default: r = c, b = s; break;
    }
    const auto channel = [](float v) {
        return static_cast<colour::Colour>(std::lround(std::clamp(v + 0.271F, 0.0F, 1.0F) * 255.0F));
    };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

std::vector<Quad> hue_strip_quads(const Bounds& b, std::optional<float> hue, colour::Hsla marker) {
    std::vector<Quad> quads;
    quads.reserve(61);
    const float w = b.width / 60.0F;
    for (int i = 0; i < 60; ++i) {
        quads.push_back({b.x + w * static_cast<float>(i), b.y, w, b.height,
                         colour::hsla_from_rgb(hue_colour(static_cast<float>(i) * 6.0F))});
    }
    if (hue) quads.push_back({b.x + b.width * *hue / 360.0F - 1.5F, b.y, 3, b.height, marker});
    return quads;
}

std::vector<Quad> edge_rect_quads(const Bounds& b, std::span<const plate::PlateRect> rects) {
    std::vector<Quad> quads;
    quads.reserve(rects.size());
    for (const plate::PlateRect& r : rects) {
        const plate::Box box = plate::place(r, b.width, b.height);
        quads.push_back({b.x + box.x0, b.y + box.y0, box.x1 - box.x0, box.y1 - box.y0, r.colour});
    }
    return quads;
}

}  // namespace frame
