/*
 * Checks which purchase statuses count as positive and how the status pill is coloured for either
 * answer. The pill test changes the shared look, so it keeps the state it found and puts it back
 * at the end.
 */
#include "wardrobe_page/purchases.hpp"

#include <gtest/gtest.h>

#include "glass_ui/glass_ui.hpp"

namespace wardrobe_page {
namespace {

TEST(PurchasePill, OnlyPaidAndPartlyRefundedArePositive) {
    struct Case {
        const char* status;
        bool positive;
    };
    // The match is exact: "Paid" differs from "paid" in case alone and is not positive, nor is an
    // empty status.
    const Case cases[] = {{"paid", true},     {"partly_refunded", true}, {"Paid", false},
                          {"refunded", false}, {"pending", false},        {"", false}};
    for (const auto& c : cases) EXPECT_EQ(purchase_positive(c.status), c.positive) << c.status;
}

TEST(PurchasePill, PositiveFillsNeutralOutlines) {
    const auto saved = glass_ui::look_state();
    glass_ui::look_state() = {};
    const auto dark = purchase_status_pill(true, "Paid");
    EXPECT_EQ(dark.label, "Paid");
    // Asserted, not expected, because the next line reads through the optional.
    ASSERT_TRUE(dark.background);
    EXPECT_FLOAT_EQ(dark.background->a, glass_ui::success_colour().a * 0.16f);
    EXPECT_FALSE(dark.border);
    EXPECT_EQ(colour::rgb_from_hsla(dark.text_colour), 0xB8F5CFu);

    glass_ui::look_state().light = true;
    EXPECT_EQ(purchase_status_pill(true, "Paid").text_colour, glass_ui::success_colour());

    const auto neutral = purchase_status_pill(false, "Refunded");
    EXPECT_FALSE(neutral.background);
    ASSERT_TRUE(neutral.border);
    EXPECT_EQ(*neutral.border, glass_ui::ink(0.16f));
    EXPECT_EQ(neutral.text_colour, glass_ui::ink(0.7f));
    glass_ui::look_state() = saved;
}

}  // namespace
}  // namespace wardrobe_page
