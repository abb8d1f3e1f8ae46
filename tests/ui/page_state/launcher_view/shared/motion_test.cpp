/*
 * Checks how the motion setting is read, how a motion token becomes a timed curve, and how the
 * animation store plays one. The mode and token give a MotionAnimation, which maps elapsed time to
 * a value from 0 to 1. The store supplies that elapsed time, counting from the first read of an
 * id, and drops ids that a whole frame did not read.
 */
#include <gtest/gtest.h>

#include "launcher_view/shared/animations.hpp"
#include "launcher_view/shared/motion.hpp"

using namespace launcher_view;
using namespace std::chrono_literals;

TEST(Motion, Setting) {
    struct Case {
        std::optional<std::string_view> value;
        MotionMode mode;
    };
    // Matching is exact, including case and spaces, and anything unknown means full motion: "Off"
    // and " off" do not reduce it.
    const Case cases[] = {
        {std::nullopt, MotionMode::Full}, {"", MotionMode::Full},          {"FULL", MotionMode::Full},
        {"off", MotionMode::Reduced},     {"reduced", MotionMode::Reduced}, {"Reduced", MotionMode::Full},
        {"Off", MotionMode::Full},        {" off", MotionMode::Full},       {"always", MotionMode::Always},
        {"full", MotionMode::Full},
    };
    for (const auto& c : cases) EXPECT_EQ(read_motion_setting(c.value), c.mode) << c.value.value_or("(unset)");
}

TEST(Motion, Tokens) {
    const MotionAnimation quick = motion_animation(motion::quick, MotionMode::Full);
    EXPECT_EQ(quick.duration, 150ms);
    EXPECT_EQ(motion_animation(motion::pop, MotionMode::Always).duration, 200ms);
    EXPECT_EQ(quick.value_at(0ms), 0.0F);
    EXPECT_EQ(quick.value_at(150ms), 1.0F);
    // Times outside the run are clamped to the ends, so a late frame cannot overshoot.
    EXPECT_EQ(quick.value_at(-5ms), 0.0F);
    EXPECT_EQ(quick.value_at(1s), 1.0F);
    float last = 0;
    // The curve may rest but never go back, checked at each millisecond.
    for (int ms = 1; ms <= 150; ++ms) {
        const float v = quick.value_at(std::chrono::milliseconds(ms));
        EXPECT_GE(v, last) << ms;
        last = v;
    }
    // "pop" starts faster than "slide", which shares its length.
    EXPECT_GT(motion_animation(motion::pop, MotionMode::Full).value_at(40ms),
              motion_animation(motion::slide, MotionMode::Full).value_at(40ms));

    const MotionAnimation reduced = motion_animation(motion::quick, MotionMode::Reduced);
    // Reduced motion is finished from the start, so it needs no frames.
    EXPECT_EQ(reduced.value_at(0ms), 1.0F);
    EXPECT_FALSE(reduced.running_at(0ms));
}

TEST(Animations, StartAtFirstReadAndHoldTheirEnd) {
    Instant now{};
    AnimationStore store([&] { return now; });
    const MotionAnimation slide = motion_animation(motion::slide, MotionMode::Full);
    const AnimationId thumb{"switch-thumb", 1};

    now += 5s;  // nothing starts before it is asked for
    EXPECT_EQ(store.value(thumb, slide), 0.0F);
    EXPECT_TRUE(store.wants_frame());
    now += 100ms;
    store.begin_frame();
    const float mid = store.value(thumb, slide);
    EXPECT_GT(mid, 0.0F);
    EXPECT_LT(mid, 1.0F);
    now += 100ms;
    store.begin_frame();
    EXPECT_EQ(store.value(thumb, slide), 1.0F);
    EXPECT_FALSE(store.wants_frame());

    // A new number is a new animation.
    EXPECT_EQ(store.value({"switch-thumb", 2}, slide), 0.0F);
    // An animation not read for a whole frame is forgotten, then starts afresh.
    store.begin_frame();
    // The first call closes the frame that read both ids; only the second closes a frame without
    // reads, which removes them.
    store.begin_frame();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.value(thumb, slide), 0.0F);
}
