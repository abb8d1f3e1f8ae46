// The still picture of the backdrop that frosted panels show: one colour per
// landscape cell, blurred twice, sampled at any point. The window's scene keeps
// the current one here for the glass look to read on the UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "scene/scene.hpp"

namespace scene {

struct GlassBackdrop {
    bool tint_present = false;
    std::array<double, 3> tint{};  // 0..1
    std::vector<std::array<float, 3>> soft, softer;
    std::int32_t cols = 0, rows = 0;
    double cell_px = 1;
};

GlassBackdrop bake_glass_backdrop(const Landscape& landscape, float blur);
// (r, g, b) in 0..1 at (x, y) px; the softer copy is dimmed to 62 %.
std::array<float, 3> sample_glass_backdrop(const GlassBackdrop& backdrop, bool softer, double x, double y);

// The current still of this thread's window: null before the first one.
const GlassBackdrop* current_glass_still();
// Raised whenever the still or its tint changes, so readers know to rebuild.
std::uint32_t glass_still_generation();
// Builds a new still from the bake and stores it with the tint.
void refresh_current_still(const BakedScene& baked, std::optional<std::uint32_t> tint, float blur);
// Stores a still built elsewhere (off this thread) with the tint.
void set_current_still(GlassBackdrop still, std::optional<std::uint32_t> tint);
// Re-tints the stored still; nothing without one.
void set_current_still_tint(std::optional<std::uint32_t> tint);
// Drops the still (the window is closing).
void clear_current_still();

}  // namespace scene
