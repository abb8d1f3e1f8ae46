/*
 * Reads the motion setting once and turns named tokens into animations that map elapsed time to an
 * eased value, with reduced motion jumping straight to the end.
 */
#include "launcher_view/shared/motion.hpp"

#include "platform/environment.hpp"

namespace launcher_view {

MotionMode read_motion_setting(std::optional<std::string_view> value) {
    if (!value) return MotionMode::Full;
    if (*value == "off" || *value == "reduced") return MotionMode::Reduced;
    if (*value == "always") return MotionMode::Always;
    return MotionMode::Full;
}

MotionMode read_motion_setting() {
    // Text that is not valid Unicode reads as unset.
    const auto value = platform::env::text("TORVANE_LAUNCHER_MOTION");
    return read_motion_setting(value ? std::optional<std::string_view>(*value) : std::nullopt);
}

MotionMode motion_mode() {
    // The static's initialisation is thread-safe, so concurrent first callers get the same mode.
    static const MotionMode mode = read_motion_setting();
    return mode;
}

float MotionAnimation::ease(float progress) const {
    if (reduced) return 1.0F;
    return colour::cubic_bezier_ease(curve, progress);
}

float MotionAnimation::value_at(std::chrono::nanoseconds elapsed) const {
    // Handling an empty duration here also keeps the division below from dividing by zero.
    if (reduced || duration.count() <= 0) return ease(1.0F);
    if (elapsed.count() <= 0) return ease(0.0F);
    // 75 ms into a 150 ms token gives 0.5, which the curve then eases.
    const double progress = static_cast<double>(elapsed.count()) / static_cast<double>(duration.count());
    return ease(static_cast<float>(progress));
}

bool MotionAnimation::running_at(std::chrono::nanoseconds elapsed) const {
    return !reduced && elapsed < duration;
}

MotionAnimation motion_animation(const MotionToken& token, MotionMode mode) {
    // Full and Always give the same animation here; Reduced alone sets the flag.
    return {std::chrono::milliseconds(token.duration_ms), token.curve, mode == MotionMode::Reduced};
}

MotionAnimation motion_animation(const MotionToken& token) { return motion_animation(token, motion_mode()); }

}  // namespace launcher_view
