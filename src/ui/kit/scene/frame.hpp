// What moves in the backdrop, frame by frame: the animation clock with its
// pauses, the eased pointer parallax, and the frame's twinkling stars, meteor,
// overlay runs, shifted hill layers and ground lights as plain shapes.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "scene/overlay.hpp"
#include "scene/scene.hpp"

namespace scene {

using Instant = std::chrono::steady_clock::time_point;

enum class Motion : std::uint8_t { Reduced, Full, Always };

// The redraw interval while the animation runs, and the inactivity that pauses it.
inline constexpr std::chrono::milliseconds tick_interval{31};
inline constexpr std::chrono::seconds inactivity_pause{10};

// The stars' twinkle, the ground lights, the sun glow's breathing, the
// clouds and the sun's bands change slowly (by a byte of a star's alpha, or
// a cloud by a cell every half second or so): they move on together in
// steps of this many seconds, so the frames in which they change come ten
// times a second, not at every tick, and not each at a moment of its own.
// The meteor, which crosses the sky in under a second, keeps the frame's own time.
inline constexpr int slow_steps_per_second = 10;
inline constexpr double slow_step = 1.0 / slow_steps_per_second;
// `t` at the start of its slow step (never after `t`).
double slow_time(double t);

struct AnimationClock {
    std::optional<Instant> running_since, inactive_since, last_frame;
    std::chrono::nanoseconds run_time{};
    std::array<double, 2> parallax{};
};

struct ClockStep {
    double t = 0;  // animation time, s
    bool animate = false;
};

// Advances the clock to `now` and eases the parallax toward `target`.
ClockStep advance_clock(AnimationClock& clock, Instant now, bool window_active, Motion motion,
                        std::array<double, 2> target);

// A filled rounded rectangle; colour 0xRRGGBB with its alpha byte.
struct Dot {
    float x = 0, y = 0, width = 0, height = 0, radius = 0;
    std::uint32_t colour = 0;
    std::uint8_t alpha = 0;
};

struct GlowPoint {
    std::int32_t column = 0, row = 0;
    double glow = 0;
};

// Where a hill layer image goes, in px.
struct LayerPlacement {
    float left = 0, top = 0, width = 0, height = 0;
};

struct FrameShapes {
    float breathing = 1;  // the sun glow's opacity
    std::vector<Dot> dots;  // stars, then the meteor's trail
    std::vector<PixelRun> runs;
    std::array<LayerPlacement, 3> layers{};
    std::vector<GlowPoint> lights;
    std::uint32_t light_colour = 0;
    // The meteor is crossing: its trail is among the dots.
    bool meteor = false;
};

inline constexpr std::uint32_t cool_star = 0xD2C8FF, warm_star = 0xFFF3E4, ground_light = 0xFFD98C;

void collect_stars(const Landscape& landscape, double t, double parallax_x, bool tinted, std::uint32_t tint,
                   std::vector<Dot>& dots);
void collect_meteor_trail(const Landscape& landscape, double t, bool tinted, std::uint32_t tint,
                          std::vector<Dot>& dots);
// When the next meteor after `t` sets off, if one does soon.
std::optional<double> next_meteor(double t);
std::vector<GlowPoint> collect_ground_lights(const Landscape& landscape, double t, double parallax_x);

// The moving colours take `tint`, the scene's current one: after an accent
// change they show it at once while the sky waits for its background bake.
FrameShapes frame_shapes(const BakedScene& baked, double t, std::array<double, 2> parallax,
                         std::optional<std::uint32_t> tint);
// The same with the tint the landscape was baked with.
FrameShapes frame_shapes(const BakedScene& baked, double t, std::array<double, 2> parallax);

}  // namespace scene
