/*
 * Checks the baked picture and the landscape beneath it at viewports chosen so that the results
 * can be worked out by hand. make_landscape lays out cells, hill ranges, sun, stars and trees from
 * a width and height, and bake_scene turns such a layout into sky, sun and layer pixels, with an
 * optional tint and a coarse mode. Sky bytes are ordered B, G, R, A while layer bytes are R, G, B,
 * A, so code that reads both must swap red and blue.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/scene.hpp"

namespace {

using scene::bake_scene;
using scene::make_landscape;

TEST(Bake, TheSameViewportBakesTheSamePictureEveryTime) {
    auto a = bake_scene(1180, 760, 1.0f, false, 0, false);
    auto b = bake_scene(1180, 760, 1.0f, false, 0, false);
    EXPECT_EQ(a.sky, b.sky);
    EXPECT_EQ(a.sun, b.sun);
    EXPECT_EQ(a.layers, b.layers);
    EXPECT_EQ(a.landscape.stars.size(), b.landscape.stars.size());
    // Guards the back() calls below, which are undefined on an empty vector.
    ASSERT_FALSE(a.landscape.stars.empty());
    EXPECT_EQ(a.landscape.stars.back().x, b.landscape.stars.back().x);
    EXPECT_EQ(a.landscape.clouds.size(), 8u);
    EXPECT_EQ(a.landscape.clouds.back().cells, b.landscape.clouds.back().cells);
}

TEST(Bake, TheSkyStartsAtTheZenithColourWithAnApron) {
    auto baked = bake_scene(1180, 760, 1.0f, false, 0, false);
    // The sky has one sample per two pixels, 1180 / 2 = 590 by 760 / 2 = 380, and the apron adds
    // one on every side, giving 592 by 382.
    EXPECT_EQ(baked.sky_cols, 590u);
    EXPECT_EQ(baked.sky_rows, 380u);
    EXPECT_EQ(baked.sky.width, 592u);
    EXPECT_EQ(baked.sky.height, 382u);
    // B, G, R, A of #0a0919, and the apron repeats the first sample.
    const auto* px = baked.sky.bytes.data();
    EXPECT_EQ(px[0], 0x19);
    EXPECT_EQ(px[1], 0x09);
    EXPECT_EQ(px[2], 0x0a);
    EXPECT_EQ(px[3], 0xff);
    EXPECT_TRUE(std::equal(px, px + 4, px + 4));
    auto coarse = bake_scene(1180, 760, 1.0f, false, 0, true);
    // Coarse halves the sampling again: 1180 / 4 = 295.
    EXPECT_EQ(coarse.sky_cols, 295u);
    EXPECT_EQ(bake_scene(0, 0, 1.0f, false, 0, false).sky.width, 3u);  // always one sample
}

TEST(Bake, LayoutByWidth) {
    struct Case {
        double width, height;
        std::int32_t cell_px, cols, sun_col, sun_radius;
    };
    // cell = floor(w / 340 + 0.5) within 3..6; band 228 px = 76 cells at 760 px high.
    const Case cases[] = {
        {1023, 760, 3, 341, 171, 30},  // narrow: sun at half the width
        {1024, 760, 3, 342, 246, 33},  // wide: at 0.72, radius x 1.1
        {3840, 2160, 6, 640, 461, 23},
    };
    for (const auto& c : cases) {
        auto land = make_landscape(c.width, c.height);
        // For 1024, floor(3.01 + 0.5) = 3 px cells, 1024 / 3 rounds up to 342 columns, and the sun
        // stands at 342 × 0.72 = 246.2, so 246. For 3840 the formula gives 11, which the upper
        // limit cuts to 6.
        SCOPED_TRACE(c.width);
        EXPECT_EQ(land.cell_px, c.cell_px);
        EXPECT_EQ(land.cols, c.cols);
        EXPECT_EQ(land.sun_col, c.sun_col);
        EXPECT_EQ(land.sun_radius, c.sun_radius);
    }
}

TEST(Bake, StarsAndLightsNeedRoom) {
    struct Case {
        double width, height;
        std::size_t stars, lights;
    };
    // The rows straddle each limit by one 3 px cell: 3 px more height lifts the skyline from 43 to
    // 44 and brings the first star, and 3 px more width brings the first light.
    const Case cases[] = {
        {20, 228, 0, 0},  // 20 x 3 x 43 = 2580 px: below half a star
        {20, 231, 1, 0},  // skyline 44: 2640
        {51, 231, 1, 0},  // 17 columns: no ground lights yet
        {54, 231, 1, 1},  // 18 columns: one
    };
    for (const auto& c : cases) {
        auto land = make_landscape(c.width, c.height);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(land.stars.size(), c.stars);
        EXPECT_EQ(land.lights.size(), c.lights);
    }
}

TEST(Bake, TreesStandOnTheNearRangeOnly) {
    for (double width : {300.0, 1180.0, 1920.0}) {
        auto land = make_landscape(width, 760);
        SCOPED_TRACE(width);
        EXPECT_TRUE(land.layers[0].trees.empty());
        EXPECT_TRUE(land.layers[1].trees.empty());
        const auto& trees = land.layers[2].trees;
        ASSERT_FALSE(trees.empty());
        // Column 20 is the left edge of the view: a layer is 40 cells wider than the landscape and
        // is drawn from 20 cells to its left. The last tree may stand up to 12 columns past the
        // right edge, still inside the heights.
        EXPECT_GE(trees.front().column, 20);
        EXPECT_LE(trees.front().column, 31);
        EXPECT_LT(trees.back().column, land.cols + 32);
        for (const auto& layer : land.layers) EXPECT_EQ(layer.heights.size(), static_cast<std::size_t>(land.cols + 40));
    }
}

double luminance(double r, double g, double b) { return 0.3 * r + 0.59 * g + 0.11 * b; }

TEST(Bake, AGreyTintTurnsEachPixelIntoTheGreyOfItsLuminance) {
    // Both bakes use the coarse mode, which keeps the comparison short and makes the two buffers
    // line up pixel by pixel.
    auto plain = bake_scene(640, 400, 1.0f, false, 0, true);
    auto grey = bake_scene(640, 400, 1.0f, true, 0x808080, true);
    ASSERT_EQ(plain.sky.bytes.size(), grey.sky.bytes.size());
    for (std::size_t p = 0; p < plain.sky.bytes.size(); p += 4) {
        // Blue comes first in the sky, so red is at p + 2; the tolerance of 1 below leaves room
        // for rounding to a byte.
        const double l = luminance(plain.sky.bytes[p + 2], plain.sky.bytes[p + 1], plain.sky.bytes[p]);
        for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(grey.sky.bytes[p + ch], l, 1.0) << p;
    }
    for (int i = 0; i < 3; ++i) {
        const auto& a = plain.layers[i].rgba;
        const auto& b = grey.layers[i].rgba;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t p = 0; p < a.size(); p += 4) {
            // A tint must leave alpha alone; where alpha is 0 the colour cannot show, so it is not
            // compared.
            ASSERT_EQ(a[p + 3], b[p + 3]);
            if (!a[p + 3]) continue;
            const double l = luminance(a[p], a[p + 1], a[p + 2]);
            for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(b[p + ch], l, 1.0) << i << " " << p;
        }
    }
    // With the flag false the tint value is ignored and the colour comes back unchanged.
    EXPECT_EQ(scene::tint_colour(0x3F1F5C, false, 0x808080), 0x3F1F5Cu);
}

TEST(Bake, TheKeyIsRounded) {
    auto baked = bake_scene(1180.5, 759.4, 1.255f, false, 0, false);
    // 1180.5 rounds up and 759.4 down, and the scale is kept in whole hundredths, so 1.255 becomes
    // 126.
    EXPECT_EQ(baked.baked_width, 1181u);
    EXPECT_EQ(baked.baked_height, 759u);
    EXPECT_EQ(baked.baked_scale, 126u);
}

}  // namespace
