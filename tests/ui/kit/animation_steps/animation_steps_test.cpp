// The animation steps at their ends and where the rounding of an alpha byte
// matters, and the progress bar's shuttle placed by its step.
#include <gtest/gtest.h>

#include <chrono>

#include "animation_steps/animation_steps.hpp"
#include "blocks/blocks.hpp"

namespace {

namespace as = animation_steps;

TEST(AnimationSteps, HoverLayersGrowFromNothingAndShrinkBack) {
    // The steps keep these 24 bits and put the alpha in the lowest byte: 0x123456 at alpha 0x0f
    // becomes 0x1234560f.
    constexpr std::uint32_t rgb = 0x123456;
    struct Case {
        const char* name;
        std::uint32_t at_start, at_end;
    };
    // `at_start` holds the empty end in all four rows. An out step runs from full at 0 to nothing
    // at 1, so its rows pass 1 first and 0 second.
    const Case cases[] = {
        {"tint in", as::rgb_tint_in_step(rgb, 0), as::rgb_tint_in_step(rgb, 1)},
        {"half alpha in", as::rgb_half_alpha_in_step(rgb, 1, 0), as::rgb_half_alpha_in_step(rgb, 1, 1)},
        {"tint out", as::rgb_tint_out_step(rgb, 1), as::rgb_tint_out_step(rgb, 0)},
        {"half alpha out", as::rgb_half_alpha_out_step(rgb, 1, 1), as::rgb_half_alpha_out_step(rgb, 1, 0)},
    };
    // 0.06 × 255 = 15.3 rounds down; 0.5 × 255 = 127.5 rounds away from zero.
    const std::uint32_t ends[] = {0x1234560f, 0x12345680, 0x1234560f, 0x12345680};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].at_start, 0x12345600U);
        EXPECT_EQ(cases[i].at_end, ends[i]);
    }
    EXPECT_EQ(as::opacity_in_step(0), 0);
    EXPECT_EQ(as::opacity_out_step(0), 1);
    EXPECT_FLOAT_EQ(as::ink_tint_in_step(1), 0.07F);
    EXPECT_FLOAT_EQ(as::ink_tint_out_step(0), 0.07F);
    EXPECT_EQ(as::ink_tint_out_step(1), 0);
    EXPECT_FLOAT_EQ(as::ink_delta_out_step(0.12F, 0.06F, 0), 0.06F);
    EXPECT_EQ(as::ink_delta_in_step(0.12F, 0.06F, 0), 0);
}

// At its full end the step multiplies the alpha by itself: 0.4 × 0.4 = 0.16. An opaque colour does
// not show this, since 1 × 1 = 1 gives it back unchanged.
TEST(AnimationSteps, AColourEndsAtItsAlphaSquared) {
    const colour::Hsla opaque{200, 0.5F, 0.4F, 1};
    EXPECT_EQ(as::colour_in_step(opaque, 1), opaque);
    EXPECT_FLOAT_EQ(as::colour_in_step(colour::Hsla{200, 0.5F, 0.4F, 0.4F}, 1).a, 0.16F);
    EXPECT_EQ(as::colour_in_step(opaque, 0).a, 0);
    EXPECT_EQ(as::colour_out_step(opaque, 1).a, 0);
}

TEST(AnimationSteps, ThumbsBarsAndThePageMove) {
    // The thumb travels between 2 and 22 and the flag picks the direction: switching on ends at
    // 22, switching off at 2.
    EXPECT_EQ(as::switch_thumb_step(true, 0), 2);
    EXPECT_EQ(as::switch_thumb_step(true, 1), 22);
    EXPECT_EQ(as::switch_thumb_step(false, 0), 22);
    EXPECT_EQ(as::switch_thumb_step(false, 1), 2);
    // Here the ends come from the arguments: 3 + 18 = 21 when on, back to 3 when off.
    EXPECT_EQ(as::glass_thumb_step(3, 18, true, 1), 21);
    EXPECT_EQ(as::glass_thumb_step(3, 18, false, 1), 3);
    EXPECT_FLOAT_EQ(as::progress_width_step(0.25F, 0.75F, 0.5F), 0.5F);
    EXPECT_FLOAT_EQ(as::progress_shuttle_step(0), -0.3F);
    // The step is linear from -0.3 to 1, so halfway it is -0.3 + 0.5 × 1.3 = 0.35.
    EXPECT_FLOAT_EQ(as::progress_shuttle_step(0.5F), 0.35F);
    EXPECT_FLOAT_EQ(as::progress_shuttle_step(1), 1);
    EXPECT_EQ(as::page_enter_step(0), (as::PageEnter{0, 6}));
    EXPECT_EQ(as::page_enter_step(1), (as::PageEnter{1, 0}));

    // The indeterminate bar's shuttle, eased over its cycle, is placed by the step.
    using blocks::ProgressBar;
    // `shuttle_left_at` takes elapsed time, so the start, middle and end of a cycle must match
    // steps 0, 0.5 and 1 above. Exactly one cycle gives the end position, not the start of the
    // next round.
    const auto cycle = std::chrono::nanoseconds(ProgressBar::cycle);
    EXPECT_FLOAT_EQ(ProgressBar::shuttle_left_at(std::chrono::nanoseconds(0)), -0.3F);
    EXPECT_FLOAT_EQ(ProgressBar::shuttle_left_at(cycle / 2), 0.35F);
    EXPECT_FLOAT_EQ(ProgressBar::shuttle_left_at(cycle), 1);
}

}  // namespace
