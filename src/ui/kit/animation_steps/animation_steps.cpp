/*
 * Works out the value to draw for one frame from the eased progress by plain arithmetic. The
 * packed-colour steps go through rgba, which clamps the alpha; the steps that return a bare float
 * clamp nothing, so a p outside 0 to 1 carries them past their end values.
 */
#include "animation_steps/animation_steps.hpp"

#include <algorithm>
#include <cmath>

namespace animation_steps {

std::uint32_t rgba(std::uint32_t rgb, double alpha) {
    // Clamped before the cast, since turning an out-of-range double into an unsigned integer is
    // undefined. An alpha of 0.06 gives 15.3, so the byte is 15.
    const double byte = std::round(std::clamp(alpha, 0.0, 1.0) * 255.0);
    return ((rgb & 0xffffffU) << 8) | static_cast<std::uint32_t>(byte);
}

float opacity_in_step(float p) { return p; }
float opacity_out_step(float p) { return 1 - p; }

std::uint32_t rgb_tint_in_step(std::uint32_t rgb, float p) { return rgba(rgb, 0.06 * p); }
std::uint32_t rgb_tint_out_step(std::uint32_t rgb, float p) { return rgba(rgb, 0.06 * (1 - p)); }

std::uint32_t rgb_half_alpha_in_step(std::uint32_t rgb, float alpha, float p) {
    return rgba(rgb, static_cast<double>(alpha) * 0.5 * p);
}
std::uint32_t rgb_half_alpha_out_step(std::uint32_t rgb, float alpha, float p) {
    return rgba(rgb, static_cast<double>(alpha) * 0.5 * (1 - p));
}

colour::Hsla colour_in_step(const colour::Hsla& c, float p) { return c.faded(p * c.a); }
colour::Hsla colour_out_step(const colour::Hsla& c, float p) { return c.faded((1 - p) * c.a); }

float ink_tint_in_step(float p) { return 0.07F * p; }
float ink_tint_out_step(float p) { return 0.07F * (1 - p); }
float ink_delta_in_step(float x, float y, float p) { return (x - y) * p; }
float ink_delta_out_step(float x, float y, float p) { return (x - y) * (1 - p); }

// The two directions mirror each other: at p = 0.25 the thumb is at 7 turning on and at 17 turning
// off.
float switch_thumb_step(bool turning_on, float p) { return turning_on ? 2 + 20 * p : 22 - 20 * p; }
float glass_thumb_step(float base, float travel, bool turning_on, float p) {
    return base + travel * (turning_on ? p : 1 - p);
}
float progress_width_step(float start, float end, float p) { return start + (end - start) * p; }
float progress_shuttle_step(float p) { return 1.3F * p - 0.3F; }

// Halfway, at p = 0.5, the page has opacity 0.5 and sits 3 px low.
PageEnter page_enter_step(float p) { return {p, (1 - p) * 6}; }

}  // namespace animation_steps
