// The colour blend mode the scene is tinted with: the tint's hue and
// saturation at the backdrop's luminance.
#pragma once

#include <algorithm>
#include <cstdint>

#include "scene/conversions.hpp"
#include "scene/scene.hpp"

namespace scene {

inline Rgb unpack(std::uint32_t colour) {
    return {channel(colour, 16) / 255, channel(colour, 8) / 255, channel(colour, 0) / 255};
}

inline double luminance(const Rgb& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

inline Rgb tint_rgb(const Rgb& backdrop, const Rgb& tint) {
    const double shift = luminance(backdrop) - luminance(tint);
    Rgb c{tint.r + shift, tint.g + shift, tint.b + shift};
    const double l = luminance(c);
    const double n = std::min({c.r, c.g, c.b});
    const double x = std::max({c.r, c.g, c.b});
    auto clip = [&](double& v) {
        if (n < 0) v = l + (v - l) * l / (l - n);
        if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
    };
    clip(c.r);
    clip(c.g);
    clip(c.b);
    return c;
}

}  // namespace scene
