/*
 * Exercises the page_style helpers that take an element by value, write one slot of its states
 * (hover, file drag over or group hover) and return the element. The cases read the slot back and
 * compare it, either whole against fill(...) or field by field. The ink and tint helpers depend on
 * the shared look state in glass_ui, so cases that rely on it hold a DarkLook while they run.
 */
#include <gtest/gtest.h>

#include "glass_ui/glass_ui.hpp"
#include "page_style/page_style.hpp"

using namespace page_style;

namespace {

// A minimal element: states is what the helpers write to, and id shows that the rest of the
// element passes through.
struct Box {
    std::string id;
    States states;
};

// Every case starts from the dark look; the light one is switched on where asked.
struct DarkLook {
    DarkLook() { glass_ui::look_state().light = false; }
    // Runs even when an ASSERT leaves the test early, so a light look set in one case cannot leak
    // into the next.
    ~DarkLook() { glass_ui::look_state().light = false; }
};

const Hsla white{0, 0, 1, 1};

TEST(PageStyle, ASlotHoldsTheLastStyleWholeAndLeavesTheElementAndOtherSlots) {
    DarkLook dark;
    Box box{"row", {}};
    box = hover_fill(std::move(box), colour::hsla_from_rgb(0x123456));
    box = drag_over_border(std::move(box), colour::hsla_from_rgb(0xabcdef));
    // Writes the same slot as hover_fill, with the drag-over border set in between, so it must
    // replace the one and leave the other.
    box = hover_tint_8(std::move(box));
    EXPECT_EQ(box.id, "row");
    ASSERT_TRUE(box.states.hover);
    EXPECT_EQ(*box.states.hover, fill(white.faded(0.08F)));  // nothing of the fill is left
    ASSERT_TRUE(box.states.file_drag_over);
    EXPECT_EQ(box.states.file_drag_over->border_colour, colour::hsla_from_rgb(0xabcdef));
    EXPECT_FALSE(box.states.group_hover);
}

TEST(PageStyle, InkFollowsTheLookOfTheFrame) {
    DarkLook dark;
    EXPECT_EQ(hover_full_ink(Box{}).states.hover->text_colour, white);
    // The ink is picked when a helper is called, so the look has to change before the next call.
    glass_ui::look_state().light = true;
    const auto light = hover_tint_5_full_ink(Box{}).states.hover;
    EXPECT_EQ(light->text_colour, colour::hsla_from_rgb(0x100a1f));
    EXPECT_EQ(light->background, colour::hsla_from_rgb(0x100a1f, 0.05F));
}

TEST(PageStyle, PackedColoursTakeTheirAlphaBytes) {
    struct Case {
        float resting;
        std::uint8_t hovered;
    };
    // round(3 × a × 255), never past one byte.
    for (const Case c : {Case{0.1F, 77}, Case{0.5F, 255}, Case{0.0F, 0}, Case{2.0F, 255}})
        EXPECT_EQ(tripled_alpha_byte(c.resting), c.hovered) << c.resting;
    // 3 × 0.1 × 255 = 76.5 rounds to 77, and the colour's alpha is that byte over 255, not 0.3.
    const auto border = hover_border_triple(Box{}, 0x336699, 0.1F).states.hover->border_colour;
    EXPECT_EQ(border, colour::hsla_from_rgb(0x336699, 77.0F / 255.0F));
    EXPECT_EQ(hover_danger_tint(Box{}).states.hover->background, colour::hsla_from_rgb(0xff6b6b, 31.0F / 255.0F));
    EXPECT_EQ(hover_tint_rgb(Box{}, 0x22aa44).states.hover->background, colour::hsla_from_rgb(0x22aa44, 66.0F / 255.0F));
}

TEST(PageStyle, GroupHoverCarriesItsGroupAndWindowButtonsTheirKind) {
    const auto revealed = group_hover_reveal(Box{}, "folder-group").states.group_hover;
    ASSERT_TRUE(revealed);
    EXPECT_EQ(revealed->group, "folder-group");
    EXPECT_EQ(revealed->style.width, 36.0F);
    EXPECT_EQ(revealed->style.margin_right, 8.0F);
    EXPECT_EQ(revealed->style.opacity, 1.0F);
    EXPECT_EQ(group_hover_lift(Box{}, "partner").states.group_hover->style.top, -2.0F);

    const WindowButtonColours colours{Hsla{0, 0, 0.5F, 1}, colour::hsla_from_rgb(0xe81123), white};
    const auto close = hover_window_button(Box{}, colours, 2).states.hover;
    EXPECT_EQ(close->background, colours.close);
    EXPECT_EQ(close->text_colour, colours.close_text);
    // Kinds 0 and 1 share the plain button fill; kind 2 above takes both close colours.
    for (int kind : {0, 1}) EXPECT_EQ(*hover_window_button(Box{}, colours, kind).states.hover, fill(colours.button));
}

}  // namespace
