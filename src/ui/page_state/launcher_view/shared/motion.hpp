// The process-wide motion setting and the named motion tokens of UI animations.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "colour/colour.hpp"

namespace launcher_view {

enum class MotionMode : std::uint8_t { Reduced, Full, Always };

// TORVANE_LAUNCHER_MOTION byte for byte: "off" and "reduced" reduce, "always"
// keeps everything moving, anything else (or nothing) is full motion.
MotionMode read_motion_setting(std::optional<std::string_view> value);
MotionMode read_motion_setting();
// Read once per process, on first use; later changes to the environment do nothing.
MotionMode motion_mode();

struct MotionToken {
    std::string_view name;
    std::uint64_t duration_ms = 0;
    colour::CubicBezier curve;
};

namespace motion {
inline constexpr MotionToken quick{"quick", 150, {0.4F, 0.0F, 0.2F, 1.0F}};
inline constexpr MotionToken pop{"pop", 200, {0.2F, 0.7F, 0.2F, 1.0F}};
inline constexpr MotionToken slide{"slide", 200, {0.4F, 0.0F, 0.2F, 1.0F}};
}  // namespace motion

// A token's animation: its duration and easing; reduced motion eases every
// progress to 1, so the end state shows from the first frame.
struct MotionAnimation {
    std::chrono::nanoseconds duration{};
    colour::CubicBezier curve;
    bool reduced = false;

    float ease(float progress) const;
    // The eased value `elapsed` after the start.
    float value_at(std::chrono::nanoseconds elapsed) const;
    // Whether it is still moving `elapsed` after the start.
    bool running_at(std::chrono::nanoseconds elapsed) const;
};

MotionAnimation motion_animation(const MotionToken& token, MotionMode mode);
MotionAnimation motion_animation(const MotionToken& token);

}  // namespace launcher_view
