/*
 * Checks the kit's colours, text blocks and small numeric helpers. The colour helpers take no
 * palette: they read the look state that set_frame_look() fills, so a test sets the frame's look
 * first and then compares. The fixture puts the earlier state back afterwards, which keeps tests
 * independent of their order.
 */
#include <gtest/gtest.h>

#include "glass_ui/glass_ui.hpp"

using namespace glass_ui;
using colour::hsla_from_rgb;

namespace {
// Each test starts from a thread that has drawn no frame.
struct FreshLook : ::testing::Test {
    // Initialised before the constructor body runs, so it holds the state from before the reset.
    LookState saved = look_state();
    FreshLook() { look_state() = LookState{}; }
    ~FreshLook() override { look_state() = saved; }
};
}  // namespace

TEST_F(FreshLook, ColoursFollowTheFramesLook) {
    EXPECT_EQ(ink(1), (colour::Hsla{0, 0, 1, 1}));  // dark until a frame says otherwise
    EXPECT_EQ(look_copy(), colour::accent_surface());
    EXPECT_EQ(status_dot(2, 0), hsla_from_rgb(0xf2c46b));
    EXPECT_EQ(scrim_colour().a, 0.5F);

    appearance::Palette light = appearance::resolve_appearance(shared_enums::Appearance::Light, {},
                                                               appearance::WindowAppearance::Light, std::nullopt);
    set_frame_look(light);
    EXPECT_TRUE(look_state().light);
    EXPECT_TRUE(look_state().glass_on);
    EXPECT_EQ(ink(0.5F), hsla_from_rgb(0x100a1f, 0.5F));
    EXPECT_EQ(danger_colour(), hsla_from_rgb(0xdc2626));
    EXPECT_EQ(status_dot(2, 0), hsla_from_rgb(0xb45309));  // amber, not red
    // Tone 3 shows the colour passed in, while tone 2 ignores it.
    EXPECT_EQ(status_dot(3, 0x123456), hsla_from_rgb(0x123456));
    EXPECT_EQ(status_dot(4, 0).a, 0.35F);
    EXPECT_EQ(look_copy(), light.look);
}

TEST_F(FreshLook, TextAndSurfaceHelpers) {
    const TextBlock note = ink_note("Nothing here yet");
    EXPECT_EQ(note.line_height, 21.0F);
    EXPECT_EQ(note.padding, (Insets{40, 12, 40, 12}));
    EXPECT_FLOAT_EQ(note.colour->a, 0.6F);
    EXPECT_EQ(ink_text(15, 600, 1).line_height, 21.0F);  // 15 × 1.4 = 21
    EXPECT_EQ(ink_text(13, 400, 1).line_height, 18.0F);  // 18.2

    // Fractions outside 0 to 1 are clamped: 1.7 gives 1 and -0.3 gives 0.
    EXPECT_EQ(progress_track(1.7F, 0).fraction, 1.0F);
    EXPECT_EQ(progress_track(-0.3F, 0).fraction, 0.0F);
    EXPECT_EQ(text_input_fill(true, true), hsla_from_rgb(0xff6b6b, 31.0F / 255.0F));
    EXPECT_EQ(text_input_fill(true, false).a, 0.11F);

    EXPECT_EQ(cosmetic_slot_colour("head"), 0xf2a13bU);
    // The lookup is case-sensitive, so "Head" does not get the colour of "head".
    EXPECT_EQ(cosmetic_slot_colour("Head"), 0x6b4bffU);
    EXPECT_EQ(cosmetic_slot_colour("name_tag"), 0xc9c4d8U);

    struct Case {
        float scale;
        std::uint32_t size;
    };
    // The size does not grow in proportion to the scale: 1.5 and 2 both ask for 768, and 0.5 gets
    // the same 512 as 1.
    for (Case c : {Case{1, 512}, Case{1.5F, 768}, Case{2, 768}, Case{0.5F, 512}, Case{100, 16384}})
        EXPECT_EQ(screenshot_thumbnail_size(c.scale), c.size) << c.scale;
}
