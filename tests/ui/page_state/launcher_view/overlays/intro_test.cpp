// The splash's wait and the intro's fade, on an injected clock.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "launcher_view/overlays/intro.hpp"

using namespace launcher_view;
using namespace std::chrono_literals;

namespace {

// Steps the intro every 10 ms from the first frame, with the release list
// answering at `answered` (never: none) and a key at `key`; says when the
// intro started and when it ended, in ms after the first frame.
struct Run {
    std::optional<long> started, ended;
};
Run run_intro(std::optional<std::chrono::milliseconds> answered, std::optional<std::chrono::milliseconds> key = {}) {
    IntroState intro;
    const Instant first{};
    Run run;
    for (auto at = 0ms; at <= 5000ms && !run.ended; at += 10ms) {
        if (key && at == *key) start_intro_now(intro, first + at);
        const bool loading = !answered || at < *answered;
        const auto frame = step_intro(intro, first + at, loading);
        if (!run.started && !frame.waiting) run.started = at.count();
        if (frame.finished) run.ended = at.count();
    }
    return run;
}

}  // namespace

TEST(Intro, TheSplashWaitsForTheReleasesBetweenItsBounds) {
    struct Case {
        std::optional<std::chrono::milliseconds> answered, key;
        long started, ended;
    };
    const Case cases[] = {
        {500ms, std::nullopt, 1400, 2200},   // answered early: the least wait
        {1800ms, std::nullopt, 1800, 2600},  // answered late: at once
        {std::nullopt, std::nullopt, 2500, 3300},  // never answered: the most
        {std::nullopt, 300ms, 300, 1100},    // a key or click starts it at once
        {0ms, 2000ms, 1400, 2200},           // one while it runs changes nothing
    };
    for (const auto& c : cases) {
        const auto run = run_intro(c.answered, c.key);
        EXPECT_EQ(run.started, c.started);
        EXPECT_EQ(run.ended, c.ended);
    }
}

TEST(Intro, TheFrameAndTheWordmarkFadeOnTheirOwnCurves) {
    IntroState intro;
    const Instant first{};
    auto frame = step_intro(intro, first, true);
    EXPECT_TRUE(frame.waiting);
    EXPECT_EQ(frame.frame_opacity, 0);
    EXPECT_EQ(frame.splash_opacity, 1);
    // The last letter starts rising 0.36 s after the first frame.
    frame = step_intro(intro, first + 360ms, true);
    EXPECT_NEAR(frame.letter_opacity[6], 0, 1e-9);
    EXPECT_GT(frame.letter_opacity[5], 0.1);
    EXPECT_NEAR(frame.letter_drop[6], 16, 1e-9);
    start_intro_now(intro, first + 1000ms);
    // Over the first 0.24 s of the intro (u < 0.3) the frame stays hidden, 8 px low.
    frame = step_intro(intro, first + 1230ms, false);
    EXPECT_EQ(frame.frame_opacity, 0);
    EXPECT_DOUBLE_EQ(frame.frame_offset, 8);
    EXPECT_LT(frame.splash_opacity, 1);
    EXPECT_TRUE(frame.wants_frame);
    frame = step_intro(intro, first + 1400ms, false);
    EXPECT_GT(frame.frame_opacity, 0);
    frame = step_intro(intro, first + 1800ms, false);
    EXPECT_TRUE(frame.finished);
    EXPECT_EQ(frame.frame_opacity, 1);
    EXPECT_EQ(frame.frame_offset, 0);
    EXPECT_EQ(frame.splash_opacity, 0);
    EXPECT_FALSE(frame.wants_frame);
    // Once over it stays over: no click starts it again.
    start_intro_now(intro, first + 1900ms);
    EXPECT_TRUE(step_intro(intro, first + 1910ms, false).finished);
}
