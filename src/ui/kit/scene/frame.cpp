/*
 * Works out what a frame shows at a given moment, without drawing it. advance_clock turns wall
 * time into an animation time that halts during pauses, and eases the parallax; frame_shapes then
 * combines that time, the parallax and a baked scene into dots, runs, layer positions and lights.
 * The shapes depend only on these inputs, so the same time gives the same frame. The state carried
 * between frames is the caller's AnimationClock.
 */
#include "scene/frame.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/conversions.hpp"

namespace scene {
namespace {

double seconds(std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count(); }

// The negated test also sends NaN to 0, before the cast.
std::uint8_t alpha_byte(double alpha) {
    if (!(alpha > 0)) return 0;
    return static_cast<std::uint8_t>(std::min(std::round(alpha * 255), 255.0));
}

// Mulberry32's output for `state` advanced j times, scaled to 0..1.
double meteor_draw(std::uint32_t state, std::uint32_t j) {
    // Jumps straight to draw j, counted from 1, with the addition wrapping in 32 bits. Draws can
    // thus be read in any order, and next_meteor and collect_meteor_trail get the same values for
    // a slot.
    Mulberry32 r(state + (j - 1) * 0x6D2B79F5u);
    return r.next();
}

}  // namespace

ClockStep advance_clock(AnimationClock& clock, Instant now, bool window_active, Motion motion,
                        std::array<double, 2> target) {
    // Only the first inactive call sets the time; later ones keep it, so the pause counts from
    // when activity was lost.
    if (window_active) clock.inactive_since.reset();
    else if (!clock.inactive_since) clock.inactive_since = now;
    bool animate = false;
    // Always ignores the window, Full stops after ten seconds of inactivity, and Reduced never
    // animates.
    if (motion == Motion::Always) animate = true;
    else if (motion == Motion::Full) animate = !clock.inactive_since || now - *clock.inactive_since < inactivity_pause;
    if (animate) {
        if (!clock.running_since) clock.running_since = now;
    } else if (clock.running_since) {
        // Banks the finished stretch so that time resumes where it stopped: after 5 s of running
        // and a minute's pause, it goes on from 5 s.
        clock.run_time += now - *clock.running_since;
        clock.running_since.reset();
    }
    double k = 0;
    // A 31 ms tick moves the parallax about 9% of the way to its target. The 0.1 s cap limits a
    // late frame to 30%, so a stall causes no jump.
    if (clock.last_frame) k = std::min(std::min(seconds(now - *clock.last_frame), 0.1) * 3, 1.0);
    for (std::size_t i = 0; i < 2; ++i) clock.parallax[i] += k * (target[i] - clock.parallax[i]);
    // Cleared while paused, so k is 0 on later paused calls and on the first frame after resuming.
    clock.last_frame = animate ? std::optional(now) : std::nullopt;
    auto run = clock.run_time;
    // Adds the current stretch to a copy; adding it to run_time here would count it again at the
    // next pause.
    if (clock.running_since) run += now - *clock.running_since;
    return {seconds(run), animate};
}

// Appends to dots without clearing them. Each visible star adds one round dot, plus two bars when
// it sparkles.
void collect_stars(const Landscape& land, double t, double parallax_x, bool tinted, std::uint32_t tint,
                   std::vector<Dot>& dots) {
    const double skyline_px = land.skyline * land.cell_px;
    const std::uint32_t cool = tint_colour(cool_star, tinted, tint), warm = tint_colour(warm_star, tinted, tint);
    for (const auto& star : land.stars) {
        const double tw = 0.5 + 0.5 * std::sin(star.rate * t + star.phase);
        // A smoothstep that leaves stars whole down to 40% of the skyline's height and gone by
        // 82%; at 61% s is 0.5 and the fade is 0.5.
        const double s = clamp01((star.y / skyline_px - 0.4) / (0.82 - 0.4));
        const double fade = 1 - s * s * (3 - 2 * s);
        const double alpha = (0.35 + 0.65 * tw) * fade * star.brightness;
        if (alpha < 0.04) continue;
        const std::uint32_t colour = star.cool ? cool : warm;
        const double cx = star.x - 4 * parallax_x, r = star.size / 2;
        dots.push_back({static_cast<float>(cx - r), static_cast<float>(star.y - r), static_cast<float>(star.size),
                        static_cast<float>(star.size), static_cast<float>(r), colour, alpha_byte(alpha)});
        if (tw > 0.65 && star.sparkles) {
            // The bars' half length starts from 0 at the threshold, so sparkles grow instead of
            // popping in. At tw = 0.85 it is 2, giving bars 4 px long.
            const double k = (tw - 0.65) * 10;
            const std::uint8_t a = alpha_byte(alpha * 0.45);
            dots.push_back({static_cast<float>(cx - k), static_cast<float>(star.y - 0.3), static_cast<float>(2 * k),
                            0.6F, 0, colour, a});
            dots.push_back({static_cast<float>(cx - 0.3), static_cast<float>(star.y - k), 0.6F,
                            static_cast<float>(2 * k), 0, colour, a});
        }
    }
}

// Time is cut into 9 s slots with at most one meteor each, starting 1 to 6 s in. For t = 10 the
// search begins in slot 1, whose start lies between 10 and 15.
std::optional<double> next_meteor(double t) {
    const double slot = std::floor(std::max(t, 0.0) / 9);
    // One slot in five has none, so one of the next few has one.
    for (double n = slot; n < slot + 16; ++n) {
        // The cap keeps the product with 7919 inside 64 bits. This seed must stay the same as in
        // collect_meteor_trail, or the predicted starts won't match the meteors drawn.
        const auto state = static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::min(n, 1e15)) * 7919 + 13);
        const double start = 9 * n + 1 + 5 * meteor_draw(state, 1);
        if (start > t && meteor_draw(state, 2) < 0.8) return start;
    }
    return std::nullopt;
}

void collect_meteor_trail(const Landscape& land, double t, bool tinted, std::uint32_t tint, std::vector<Dot>& dots) {
    const double slot = std::floor(std::max(t, 0.0) / 9);
    const auto n = static_cast<std::uint64_t>(std::min(slot, 1e15));
    const double p = t - 9 * slot;
    const auto state = static_cast<std::uint32_t>(n * 7919 + 13);
    // Seconds since the meteor set off. It lasts 0.9 s and starts at 6 s at the latest, so it ends
    // within its own slot.
    const double pp = p - (1 + 5 * meteor_draw(state, 1));
    if (!(pp > 0 && pp < 0.9)) return;
    if (meteor_draw(state, 2) >= 0.8) return;
    const double dir = meteor_draw(state, 3) < 0.5 ? -1 : 1;
    const double skyline_px = land.skyline * land.cell_px;
    const double x0 = (0.15 + 0.7 * meteor_draw(state, 4)) * land.width;
    const double y0 = (0.05 + 0.22 * meteor_draw(state, 5)) * skyline_px;
    const double travel = 0.5 * land.width * pp;
    const double head_x = x0 + 0.87 * dir * travel, head_y = y0 + 0.5 * travel;
    // Fades in and out over the flight, peaking halfway at 0.45 s.
    const double fade = std::sin(pp / 0.9 * std::numbers::pi);
    if (head_y >= 0.7 * skyline_px) return;
    const std::uint32_t warm = tint_colour(warm_star, tinted, tint);
    // The trail runs back from the head along its path. 74 dots over about 110 px lie some 1.5 px
    // apart, their own width, so they read as a line.
    for (int i = 0; i < 74; ++i) {
        const double f = i / 74.0;
        const double alpha = std::clamp((1 - f) * fade, 0.0, 1.0);
        dots.push_back({static_cast<float>(head_x - 0.87 * 110 * dir * f - 0.75),
                        static_cast<float>(head_y - 55 * f - 0.75), 1.5F, 1.5F, 0.75F, warm, alpha_byte(alpha)});
    }
}

std::vector<GlowPoint> collect_ground_lights(const Landscape& land, double t, double parallax_x) {
    std::vector<GlowPoint> points;
    for (const auto& light : land.lights) {
        // Cubing narrows each pulse, and the negative half of the sine stays dark: a sine of 0.5
        // gives 0.125, and one below about 0.37 is skipped.
        const double g = std::pow(std::max(0.0, std::sin(light.rate * t + light.phase)), 3);
        if (g < 0.05) continue;
        const std::int32_t column =
            to_i32(std::floor(light.x + 5 * std::sin(0.35 * t + light.phase) - 8 * parallax_x + 0.5));
        const std::int32_t row = to_i32(std::floor(light.y + 2.5 * std::sin(1.7 * light.phase + 0.5 * t) + 0.5));
        // Leaves out the outermost cells, so each light has a neighbour on all sides within the
        // grid.
        if (column > 0 && column < land.cols - 1 && row > 0 && row < land.rows - 1) points.push_back({column, row, g});
    }
    return points;
}

double slow_time(double t) {
    // In whole steps, and never past `t` however the product rounds.
    double steps = std::floor(t * slow_steps_per_second);
    // Guards the promise that the result is never after t. Normally 0.37 becomes 3 steps and so
    // 0.3.
    if (steps / slow_steps_per_second > t) steps -= 1;
    return steps / slow_steps_per_second;
}

FrameShapes frame_shapes(const BakedScene& baked, double t, std::array<double, 2> parallax,
                         std::optional<std::uint32_t> tint) {
    const auto& land = baked.landscape;
    const bool tinted = tint.has_value();
    const std::uint32_t colour = tint.value_or(0);
    FrameShapes frame;
    const double slow = slow_time(t);
    frame.breathing = static_cast<float>(0.9 + 0.1 * std::sin(0.9 * slow));
    collect_stars(land, slow, parallax[0], tinted, colour, frame.dots);
    // Remembered so that the meteor flag can tell whether the trail added any dots.
    const std::size_t stars = frame.dots.size();
    collect_meteor_trail(land, t, tinted, colour, frame.dots);
    frame.meteor = frame.dots.size() > stars;
    frame.runs = draw_overlay(land, slow, parallax[0]);
    if (tinted)
        for (auto& run : frame.runs) run.colour = tint_colour(run.colour, true, colour);
    for (std::size_t i = 0; i < 3; ++i) {
        const double d = land.layers[i].depth;
        // Rounds to whole cells, keeping layers on the grid. With depth 1 and parallax 1 on both
        // axes, dx is -8 and dy is -2.
        const double dx = std::floor(0.5 - 8 * d * parallax[0]), dy = std::floor(0.5 - 2 * d * parallax[1]);
        const auto& cells = baked.layers[i];
        // The 20 undoes the offset of render_layer's columns, and cells.top places the grid's
        // first row.
        frame.layers[i] = {static_cast<float>((dx - 20) * land.cell_px), static_cast<float>((cells.top + dy) * land.cell_px),
                           static_cast<float>(cells.width * land.cell_px), static_cast<float>(cells.height * land.cell_px)};
    }
    frame.lights = collect_ground_lights(land, slow, parallax[0]);
    frame.light_colour = tint_colour(ground_light, tinted, colour);
    return frame;
}

FrameShapes frame_shapes(const BakedScene& baked, double t, std::array<double, 2> parallax) {
    return frame_shapes(baked, t, parallax, baked.tint_present ? std::optional(baked.tint) : std::nullopt);
}

}  // namespace scene
