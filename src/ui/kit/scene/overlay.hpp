// The moving clouds and the striped sun as runs of equally coloured cells,
// recomputed every frame (and at time 0 for the glass still).
#pragma once

#include <cstdint>
#include <vector>

#include "scene/scene.hpp"

namespace scene {

struct PixelRun {
    std::int32_t x = 0, y = 0, length = 0;
    std::uint32_t colour = 0;  // 0xRRGGBB, opaque
    bool operator==(const PixelRun&) const = default;
};

inline constexpr std::uint32_t sun_bands[7] = {0xFFF5D2, 0xFFE4A0, 0xFFCA78, 0xFFAC5F, 0xFF8C58, 0xFB6C62, 0xEE5277};

// Clouds first, then the sun, for time `t` (s) and the pointer offset `px` across (-1..1).
std::vector<PixelRun> draw_overlay(const Landscape& landscape, double t, double px);
// Hazes the colour near the skyline and appends the cell, merging it into the
// last run when it continues it.
void push_run(const Landscape& landscape, std::vector<PixelRun>& runs, std::int32_t x, std::int32_t y,
              std::uint32_t colour);

}  // namespace scene
