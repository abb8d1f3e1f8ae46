/*
 * Checks how named type styles become text blocks: the size, line height, family and weight each
 * one sets, and what it leaves unset. A table covers apply_type_style, and the second test covers
 * display_text and the micro labels, whose font follows the shared look state.
 */
#include <gtest/gtest.h>

#include "type_scale/type_scale.hpp"

using namespace type_scale;

TEST(TypeScale, ApplyTypeStyle) {
    struct Case {
        const TypeStyle& style;
        float size;
        float line_height;
        // Empty means the block must leave the family unset, not that the check is skipped; the
        // same holds for the weight.
        std::optional<std::string_view> family;
        std::optional<std::uint16_t> weight;
    };
    const Case cases[] = {
        {micro, 11, 17, "Geist Mono", std::nullopt},
        {caption, 12, 18, std::nullopt, std::nullopt},
        {label, 13, 20, std::nullopt, std::nullopt},
        {ui, 14, 21, std::nullopt, std::nullopt},
        {heading, 20, 26, "Bricolage Grotesque", 500},
        {title, 28, 29, "Bricolage Grotesque", 500},  // no clamp: 28 px under a 32 px minimum
        {display, 44, 46, "Bricolage Grotesque", 500},
        {night_ui, 14, 20, std::nullopt, 500},
        {night_caption, 12, 17, std::nullopt, std::nullopt},
        {night_title, 20, 25, "Bricolage Grotesque", 500},  // 700 is drawn at 500
        {night_display, 56, 56, "Bricolage Grotesque", 500},
    };
    for (const auto& c : cases) {
        const glass_ui::TextBlock block = apply_type_style(c.style, "x");
        EXPECT_EQ(block.size, c.size) << c.style.name;
        EXPECT_EQ(block.line_height, c.line_height) << c.style.name;
        EXPECT_EQ(block.family, c.family) << c.style.name;
        EXPECT_EQ(block.weight, c.weight) << c.style.name;
        // A style carries no colour, so the block leaves it unset for the caller to fill in.
        EXPECT_FALSE(block.colour) << c.style.name;
    }
}

TEST(TypeScale, DisplayTextAndMicroLabel) {
    const colour::Hsla white{0, 0, 1, 1};
    EXPECT_EQ(display_text(night_display, white).family, "Bricolage Grotesque Display");
    EXPECT_EQ(display_text(night_display, white).weight, 700);
    // A copy just under 56 px shows that the size picks the Display family: 56 gets it, 55.9
    // doesn't, though the rest of the style is the same.
    TypeStyle almost = night_display;
    almost.size = 55.9F;
    EXPECT_EQ(display_text(almost, white).family, "Bricolage Grotesque");
    EXPECT_EQ(display_text(micro, white).family, "Bricolage Grotesque");
    EXPECT_EQ(display_text(micro, white).colour, white);

    auto& look = glass_ui::look_state();
    // Copied by value, because look refers to state that other tests share and the last line has
    // to put it back. The checks between are EXPECT, which go on after a failure; an ASSERT would
    // return before the restore.
    const glass_ui::LookState saved = look;
    look.glass_on = true;
    const glass_ui::TextBlock glass = micro_label("");
    EXPECT_EQ(glass.family, "Geist");
    EXPECT_EQ(glass.line_height, 19.5F);
    EXPECT_EQ(glass.size, 13.0F);
    EXPECT_EQ(glass.weight, 500);
    look.glass_on = false;
    const glass_ui::TextBlock flat = micro_label_owned("8 mods");
    EXPECT_EQ(flat.family, "Geist Mono");
    EXPECT_EQ(flat.line_height, 17.0F);
    EXPECT_EQ(flat.text, "8 mods");
    look = saved;
}
