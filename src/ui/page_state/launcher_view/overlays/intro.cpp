/*
 * Works out each frame's opacities and offsets from the clock alone, so IntroState keeps only a
 * phase and two instants. step_intro first moves the phase on if its time has come, then has
 * frame_at compute the picture. The other two entry points change the state without drawing, and
 * the next step draws from what they left.
 */
#include "launcher_view/overlays/intro.hpp"

#include <algorithm>

namespace launcher_view {
namespace {

using Seconds = std::chrono::duration<double>;

constexpr double least_wait = 1.4, most_wait = 2.5, intro_length = 0.8;

double ease_out_cubic(double x) {
    const double left = 1 - std::clamp(x, 0.0, 1.0);
    return 1 - left * left * left;
}

double seconds_between(Instant from, Instant to) { return std::max(0.0, Seconds(to - from).count()); }

// The letters rise by t while the fade still stands at u = 0, so the two times are kept apart. At
// u = 0.3 the frame row is still invisible, while the splash is 1 - 0.5^3 = 0.875 gone.
IntroFrame frame_at(double u, double t) {
    IntroFrame frame;
    frame.progress = u;
    frame.wordmark_time = t;
    frame.frame_opacity = ease_out_cubic((u - 0.3) / 0.7);
    frame.frame_offset = (1 - frame.frame_opacity) * 8;
    const double p = ease_out_cubic(u / 0.6);
    frame.splash_opacity = 1 - p;
    frame.splash_rise = p * 24;
    for (std::size_t i = 0; i < wordmark_letters; ++i) {
        const double c = ease_out_cubic((t - 0.06 * static_cast<double>(i)) / 0.6);
        frame.letter_opacity[i] = c;
        frame.letter_drop[i] = (1 - c) * 16;
    }
    return frame;
}

}  // namespace

IntroFrame step_intro(IntroState& intro, Instant now, bool releases_loading) {
    if (intro.phase == IntroState::Phase::Finished) {
        IntroFrame done = frame_at(1, 10);
        done.finished = true;
        return done;
    }
    if (!intro.first_frame) intro.first_frame = now;
    const double s = seconds_between(*intro.first_frame, now);
    if (intro.phase == IntroState::Phase::Waiting) {
        // An unanswered release list holds the splash only up to 2.5 s; an answered one lets it go
        // from 1.4 s.
        if ((!releases_loading && s >= least_wait) || s >= most_wait) {
            intro.phase = IntroState::Phase::Running;
            intro.started = now;
        } else {
            IntroFrame waiting = frame_at(0, s);
            waiting.waiting = true;
            waiting.wants_frame = true;
            return waiting;
        }
    }
    // A wait that ended just above comes through here with u = 0, so the fade starts without a
    // jump.
    const double u = seconds_between(intro.started, now) / intro_length;
    if (u >= 1) {
        intro.phase = IntroState::Phase::Finished;
        IntroFrame done = frame_at(1, 10);
        done.finished = true;
        return done;
    }
    IntroFrame running = frame_at(u, s);
    running.wants_frame = true;
    return running;
}

void start_intro_now(IntroState& intro, Instant now) {
    if (intro.phase != IntroState::Phase::Waiting) return;
    if (!intro.first_frame) intro.first_frame = now;
    intro.phase = IntroState::Phase::Running;
    intro.started = now;
}

void finish_intro(IntroState& intro) { intro.phase = IntroState::Phase::Finished; }

}  // namespace launcher_view
