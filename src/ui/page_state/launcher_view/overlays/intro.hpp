// The start-up splash and the intro that fades it into the window: the
// splash waits for the release list (so the first page has data), at least
// 1.4 s and at most 2.5 s, or for a click or key; then 0.8 s of intro fade the
// wordmark out and the frame in. All of it on the Launcher's clock.
#pragma once

#include <array>
#include <optional>

#include "launcher_view/shared/animations.hpp"

namespace launcher_view {

struct IntroState {
    enum class Phase : std::uint8_t { Waiting, Running, Finished };
    Phase phase = Phase::Waiting;
    std::optional<Instant> first_frame;
    Instant started{};
};

// Letters of the wordmark, each rising in 60 ms after the one before.
inline constexpr std::size_t wordmark_letters = 7;

// What one frame draws of the intro.
struct IntroFrame {
    double progress = 0;  // u: 0 while waiting, 1 when finished
    double wordmark_time = 0;  // t: seconds since the first frame; 10 once finished
    double frame_opacity = 0;  // e: the frame row fades in over the intro's last 70 %
    double frame_offset = 8;   // px the frame row sits lower, (1 - e) * 8
    double splash_opacity = 1;  // d: the splash fades out over the intro's first 60 %
    double splash_rise = 0;     // px the wordmark has risen, P * 24
    std::array<double, wordmark_letters> letter_opacity{};
    std::array<double, wordmark_letters> letter_drop{};  // px below their place, (1 - c) * 16
    bool waiting = false;  // a click or key starts the intro
    bool finished = false;
    bool wants_frame = false;
};

// Steps the intro to `now` and says what this frame draws. The first call
// marks the first frame; `releases_loading` is whether the release list is
// still unanswered (a failed list counts as answered).
IntroFrame step_intro(IntroState& intro, Instant now, bool releases_loading);
// A click or key on the waiting splash: the intro starts now. Nothing while
// it runs or after.
void start_intro_now(IntroState& intro, Instant now);
// An intro already over, as a window that shows no splash starts.
void finish_intro(IntroState& intro);

}  // namespace launcher_view
