/*
 * Measures two sizes of the logo in one grab, each bar relative to its own logo's box, and checks
 * one painted pixel against a palette computed here.
 */
#include <gtest/gtest.h>

#include "appearance/appearance.hpp"
#include "gallery_support.hpp"

// The logo mark is drawn from its grid: one unit is size / 16.
TEST(ThemedGallery, LogoMarkRectanglesOnItsGrid) {
    const auto shown = gallery::show("themed", "nord-dark");
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const auto& small = shown.element("logo-16");
    const auto& line = shown.element("logo-16-4");
    EXPECT_EQ(line.width, 14);
    EXPECT_EQ(line.height, 1);
    EXPECT_EQ(line.x - small.x, 1);
    EXPECT_EQ(line.y - small.y, 7);
    settings::Settings nord;
    nord.theme = "nord";
    const auto palette = appearance::compute_palette(nord, appearance::WindowAppearance::Dark, "dark");
    // 7 px in is the middle of the 14 px line.
    EXPECT_EQ(shown.pixel(static_cast<int>(line.x) + 7, static_cast<int>(line.y)), colour::rgb_from_hsla(palette.accent_text));

    const auto& big = shown.element("logo-32");
    // At size 32 a unit is 2 px: the bars start 4 and 10 units in and 3 units down, each 2 units
    // wide and 4 high.
    for (auto [id, left] : {std::pair{"logo-32-0", 8.0}, std::pair{"logo-32-1", 20.0}}) {
        const auto& bar = shown.element(id);
        EXPECT_EQ(bar.width, 4) << id;
        EXPECT_EQ(bar.height, 8) << id;
        EXPECT_EQ(bar.x - big.x, left) << id;
        EXPECT_EQ(bar.y - big.y, 6) << id;
    }
}
