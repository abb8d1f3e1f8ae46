// The window's animation steps: for an animation's eased progress p (0 at its
// start, 1 at its end), what the animated element draws: a hover layer's
// colour or opacity, a switch thumb's or a progress bar's place, a new page's
// fade. The steps keep nothing: the same call serves every frame.
#pragma once

#include <cstdint>

#include "colour/colour.hpp"

namespace animation_steps {

// A packed 0xRRGGBBAA: `rgb` (0xRRGGBB) with the alpha byte round(alpha × 255), halves away from zero.
std::uint32_t rgba(std::uint32_t rgb, double alpha);

// Hover layers fading in and out.
float opacity_in_step(float p);
float opacity_out_step(float p);
// `rgb` at 6 % of full alpha.
std::uint32_t rgb_tint_in_step(std::uint32_t rgb, float p);
std::uint32_t rgb_tint_out_step(std::uint32_t rgb, float p);
// `rgb` at half of `alpha`.
std::uint32_t rgb_half_alpha_in_step(std::uint32_t rgb, float alpha, float p);
std::uint32_t rgb_half_alpha_out_step(std::uint32_t rgb, float alpha, float p);
// `c` with its alpha multiplied by p × its alpha: its alpha squared at the end.
colour::Hsla colour_in_step(const colour::Hsla& c, float p);
colour::Hsla colour_out_step(const colour::Hsla& c, float p);
// The ink's alpha: 7 % at the end of the "in" step, nothing at the end of the "out" one.
float ink_tint_in_step(float p);
float ink_tint_out_step(float p);
// The ink's alpha from `y` up to `x`, as the difference drawn over the resting layer.
float ink_delta_in_step(float x, float y, float p);
float ink_delta_out_step(float x, float y, float p);

// The flat switch's thumb, 2 px (off) to 22 px (on) from the track's inner edge.
float switch_thumb_step(bool turning_on, float p);
// The glass switch's thumb, `base` px (off) to `base + travel` px (on).
float glass_thumb_step(float base, float travel, bool turning_on, float p);
// A determinate bar's width as a fraction of its track, from `start` to `end`.
float progress_width_step(float start, float end, float p);
// The indeterminate bar's shuttle's left edge as a fraction of the track:
// entering from 30 % left of it, leaving at its right end.
float progress_shuttle_step(float p);

// A page being shown: faded in and rising 6 px into place.
struct PageEnter {
    float opacity = 1;
    float top = 0;  // px below its place
    bool operator==(const PageEnter&) const = default;
};
PageEnter page_enter_step(float p);

}  // namespace animation_steps
