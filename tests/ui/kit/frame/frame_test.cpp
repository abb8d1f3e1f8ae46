/*
 * Checks the geometry and colours of small painted parts as plain lists of quads, without a
 * window. Each helper takes bounds and returns quads in a fixed order, so the tests pick out
 * single quads by index.
 */
#include <gtest/gtest.h>

#include "frame/frame.hpp"

namespace frame {
namespace {

// An independent reading of the picker's rule: HSV-style sectors scaled by
// 0.558 and lifted by 0.271.
TEST(HueStrip, ColoursSegmentsAndMarker) {
    // At hue 30 red is full (0.829 × 255 = D3), green is half way (0.55 × 255 = 8C) and blue is at
    // the floor (45). Hues outside the circle wrap: -60 gives the colour of 300.
    struct Case {
        float hue;
        colour::Colour rgb;
    } cases[] = {{0, 0xD34545},    {60, 0xD3D345}, {120, 0x45D345}, {180, 0x45D3D3},
                 {240, 0x4545D3},  {300, 0xD345D3}, {360, 0xD34545}, {-60, 0xD345D3}, {30, 0xD38C45}};
    for (const auto& c : cases) EXPECT_EQ(hue_colour(c.hue), c.rgb) << c.hue;

    const colour::Hsla marker{0, 0, 1, 1};
    EXPECT_EQ(hue_strip_quads({0, 0, 120, 26}, std::nullopt, marker).size(), 60U);
    const auto quads = hue_strip_quads({10, 5, 120, 26}, 180.0F, marker);
    ASSERT_EQ(quads.size(), 61U);
    EXPECT_FLOAT_EQ(quads[1].x, 12);
    EXPECT_FLOAT_EQ(quads[1].width, 2);
    EXPECT_FLOAT_EQ(quads[60].x + quads[60].width / 2, 70);  // centred on the strip's middle
}

TEST(ScrollbarPaint, TrackAndThumbOrNothing) {
    // Scrolled to the end: 400 px of 1600 are visible, so the thumb is 100 long and starts at 300.
    const scrollbar::ThumbGeometry g = scrollbar::thumb_geometry({100, 0, 12, 400}, 400, 1200, -1200);
    const ScrollbarColours colours{{0, 0, 0, 0}, {0, 0, 1, 0.14F}};
    const auto quads = scrollbar_quads(g, colours);
    ASSERT_EQ(quads.size(), 2U);
    EXPECT_EQ(quads[0], (Quad{100, 0, 12, 400, colours.track}));
    EXPECT_EQ(quads[1], (Quad{103, 300, 6, 100, colours.thumb}));
    EXPECT_TRUE(scrollbar_quads(scrollbar::thumb_geometry({0, 0, 12, 400}, 400, 0, 0), colours).empty());
}

TEST(EdgeRects, PlacedInTheBounds) {
    const auto rects = plate::fill_rects(4, 1);
    const auto quads = edge_rect_quads({10, 20, 100, 40}, rects);
    ASSERT_EQ(quads.size(), 3U);
    EXPECT_EQ(quads[1], (Quad{14, 56, 92, 4, {0, 0, 0, 0}}));
}

}  // namespace
}  // namespace frame
