// What moves over the baked landscape: overlay runs, the clock with its
// pauses, the frame's stars, meteor and layer shifts, and the glass still.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "scene/frame.hpp"
#include "scene/glass_still.hpp"
#include "scene/overlay.hpp"

namespace {

using namespace std::chrono_literals;
using scene::Landscape;
using scene::PixelRun;

// A small landscape with no clouds, so only what a test puts in shows.
Landscape bare(std::int32_t cols = 40, std::int32_t rows = 30) {
    Landscape land;
    land.cols = cols;
    land.rows = rows;
    land.cell_px = 4;
    land.width = cols * 4.0;
    // One glow entry per column; the value 0.5 enters the haze sum worked out in the haze case
    // below.
    land.glow.assign(static_cast<std::size_t>(cols), 0.5);
    land.skyline = 20;
    land.haze_top = 100;  // no haze unless a test moves it
    land.haze_bottom = 100;
    land.sun_col = 20;
    land.sun_row = -100;  // out of sight
    land.sun_radius = 5;
    return land;
}

TEST(Overlay, RunsMergeOnlyWhenTheyContinueEachOther) {
    const auto land = bare();
    std::vector<PixelRun> runs;
    // A run reads x, y, length, colour. The second cell has the same row and colour and the next
    // column, so it lengthens the first run instead of starting another.
    scene::push_run(land, runs, 3, 2, 0x112233);
    scene::push_run(land, runs, 4, 2, 0x112233);
    EXPECT_EQ(runs, (std::vector<PixelRun>{{3, 2, 2, 0x112233}}));
    std::vector<PixelRun> split;
    // The third cell repeats the first one's colour but comes after a different run, so it must
    // not be joined to the first across the gap.
    for (auto [x, colour] : {std::pair{3, 0x112233u}, {4, 0x445566u}, {5, 0x112233u}})
        scene::push_run(land, split, x, 2, colour);
    EXPECT_EQ(split.size(), 3u);
    std::vector<PixelRun> gap;
    scene::push_run(land, gap, 3, 2, 0x112233);
    scene::push_run(land, gap, 5, 2, 0x112233);
    EXPECT_EQ(gap.size(), 2u);
}

TEST(Overlay, HazeIsStrongestAtTheSkylineAndAbsentAtItsTop) {
    auto land = bare();
    land.haze_top = 10;
    land.haze_bottom = 26;
    // Returns the colour of one cell after haze. The input is black, so whatever comes back is the
    // haze's own share.
    auto at_row = [&](std::int32_t y) {
        std::vector<PixelRun> runs;
        scene::push_run(land, runs, 0, y, 0x000000);
        return runs.front().colour;
    };
    EXPECT_EQ(at_row(10), 0x000000u);
    // (0.3 x 0.5 + 0.16) x 1 toward (224, 105, 124), cut toward zero.
    EXPECT_EQ(at_row(20), 0x452026u);
    // Haze fades from the skyline at row 20 both up to row 10 and down to row 26. The red byte is
    // enough to compare: at row 20 it is 0.31 × 224 = 69.4, cut to 69 or 0x45.
    EXPECT_LT(at_row(15) >> 16, at_row(20) >> 16);
    EXPECT_LT(at_row(23) >> 16, at_row(20) >> 16);
}

TEST(Overlay, TheSunFollowsThePointerAndStripesScroll) {
    auto land = bare();
    land.sun_row = 15;
    // Finds the sun's middle column as x plus half the length of its longest run, which narrower
    // rows near its top and bottom do not disturb. The sun must be in view, since front() on an
    // empty list is undefined.
    auto centre = [&](double px) {
        const auto runs = scene::draw_overlay(land, 0, px);
        // The widest row's middle.
        const PixelRun* widest = &runs.front();
        for (const auto& run : runs)
            if (run.length > widest->length) widest = &run;
        return widest->x + widest->length / 2.0;
    };
    // The sun moves against the pointer and by whole cells, so the middle lands on exact values
    // and can be compared as such.
    EXPECT_DOUBLE_EQ(centre(0), 20);
    EXPECT_DOUBLE_EQ(centre(1), 19);   // floor(-1)
    EXPECT_DOUBLE_EQ(centre(-1), 22);  // floor(2)
    // This landscape has no clouds and the pointer is the same, so a difference over 0.3 s can
    // only come from the stripes.
    EXPECT_NE(scene::draw_overlay(land, 0, 0), scene::draw_overlay(land, 0.3, 0));
    // Row 200 is far below the 30 rows of the landscape, so the sun leaves no runs at all.
    land.sun_row = 200;
    EXPECT_TRUE(scene::draw_overlay(land, 0, 0).empty());
}

TEST(Overlay, CloudsDriftWrapAndSkipRowsOutside) {
    auto land = bare();
    scene::Cloud cloud;
    cloud.width = 2;
    cloud.height = 2;
    cloud.cells = {1, 1, 1, 1};
    cloud.colour = 0x808080;
    cloud.speed = 1;
    cloud.row = -1;  // its first row is above the top
    cloud.x = 20;
    land.clouds.push_back(cloud);
    // The cloud's first row falls on row -1 and is skipped and its second on row 0, so four cells
    // give one run of length 2.
    auto runs = scene::draw_overlay(land, 0, 0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (PixelRun{10, 0, 2, 0x808080}));  // 20 - width - 8
    // One span later (cols + 16 + width = 58 s at 1 cell/s) it stands there again.
    EXPECT_EQ(scene::draw_overlay(land, 58, 0), runs);
    // 10 + 5 s × 1 cell/s = 15.
    EXPECT_EQ(scene::draw_overlay(land, 5, 0)[0].x, 15);
    // Rows count from 0 to 29, so 30 is the first one below the landscape.
    land.clouds[0].row = 30;
    EXPECT_TRUE(scene::draw_overlay(land, 0, 0).empty());
}

TEST(SceneClock, ReducedMotionHoldsTimeAndInactivityPausesFullMotion) {
    // Times are passed in as offsets from a fixed instant, so the expected values are exact and
    // nothing has to wait.
    const scene::Instant start{};
    scene::AnimationClock reduced;
    for (auto at : {0s, 5s, 60s}) {
        auto step = scene::advance_clock(reduced, start + at, true, scene::Motion::Reduced, {1, 1});
        EXPECT_FALSE(step.animate);
        EXPECT_EQ(step.t, 0);
    }
    // Reduced motion also leaves the parallax at rest, although the target passed in was {1, 1}.
    EXPECT_EQ(reduced.parallax, (std::array<double, 2>{0, 0}));

    scene::AnimationClock full;
    // The first call has no earlier frame to measure from, so it only sets the starting point and
    // t stays 0.
    scene::advance_clock(full, start, false, scene::Motion::Full, {});
    EXPECT_TRUE(scene::advance_clock(full, start + 9s, false, scene::Motion::Full, {}).animate);
    // Without activity full motion runs for 10 s: it still animates at 9 s, and at 10 s it stops.
    // The time at which it stopped is kept, so t is still 10 at 40 s.
    const auto paused = scene::advance_clock(full, start + 10s, false, scene::Motion::Full, {});
    EXPECT_FALSE(paused.animate);
    EXPECT_DOUBLE_EQ(paused.t, 10);
    EXPECT_DOUBLE_EQ(scene::advance_clock(full, start + 40s, false, scene::Motion::Full, {}).t, 10);
    // Active again: the same t, going on from there.
    EXPECT_DOUBLE_EQ(scene::advance_clock(full, start + 50s, true, scene::Motion::Full, {}).t, 10);
    // The 40 s spent paused, from 10 to 50, are left out of t, so one second after waking it is 11
    // and not 51. Otherwise clouds and stars would jump on return.
    EXPECT_DOUBLE_EQ(scene::advance_clock(full, start + 51s, true, scene::Motion::Full, {}).t, 11);

    scene::AnimationClock always;
    scene::advance_clock(always, start, false, scene::Motion::Always, {});
    // Always ignores inactivity, so t goes on past the 10 s at which full motion stops.
    EXPECT_DOUBLE_EQ(scene::advance_clock(always, start + 30s, false, scene::Motion::Always, {}).t, 30);
}

TEST(SceneClock, TheParallaxEasesWithACappedStep) {
    scene::AnimationClock clock;
    const scene::Instant start{};
    scene::advance_clock(clock, start, true, scene::Motion::Full, {1, -1});
    EXPECT_EQ(clock.parallax[0], 0);  // no previous frame: no jump
    // The 10 s gap counts as 0.1 s and moves the parallax 0.3 of the way to its target of 1.
    // Uncapped, a long gap between frames would make the picture jump.
    scene::advance_clock(clock, start + 10s, true, scene::Motion::Full, {1, -1});
    EXPECT_NEAR(clock.parallax[0], 0.3, 1e-12);  // the step is capped at 0.1 s
    EXPECT_NEAR(clock.parallax[1], -0.3, 1e-12);
}

TEST(SceneFrame, AStarAtTheThresholdIsDrawnAndOneBelowIsNot) {
    auto land = bare();
    scene::Star star;
    star.x = 10;
    star.y = 0;  // above the fade
    star.size = 1;
    // With a rate of 0 the twinkle depends on the phase alone, which keeps the alpha predictable.
    star.rate = 0;
    star.phase = std::numbers::pi / 2;  // tw 1: alpha is the brightness
    star.brightness = 0.04;
    land.stars.push_back(star);
    std::vector<scene::Dot> dots;
    scene::collect_stars(land, 0, 0, false, 0, dots);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].alpha, 10);  // 0.04 x 255 = 10.2
    // The next double below 0.04 pins the limit down from the other side: 0.04 itself is drawn,
    // anything less is not.
    land.stars[0].brightness = std::nextafter(0.04, 0.0);
    // Emptied here so that the dot from the first call cannot be mistaken for a result of the
    // second.
    dots.clear();
    scene::collect_stars(land, 0, 0, false, 0, dots);
    EXPECT_TRUE(dots.empty());
    // The pointer at the far right moves stars 4 px left.
    land.stars[0].brightness = 1;
    scene::collect_stars(land, 0, 1, false, 0, dots);
    EXPECT_FLOAT_EQ(dots.back().x, 10 - 4 - 0.5F);
}

TEST(SceneFrame, MeteorsFallInSomeSlotsOnlyAndEndAboveTheHills) {
    const auto land = scene::make_landscape(1180, 760);
    std::size_t seen = 0;
    // Walks 20 slots of 9 s in steps of 0.05 s. Slots without a meteor give no dots and are
    // skipped, so the count after the loop is what proves that some meteor was checked.
    for (double t = 0; t < 9 * 20; t += 0.05) {
        std::vector<scene::Dot> dots;
        scene::collect_meteor_trail(land, t, false, 0, dots);
        if (dots.empty()) continue;
        ASSERT_EQ(dots.size(), 74u);
        // p is the time within the slot; dots may appear only after its first second and before
        // 6.9 s.
        const double p = std::fmod(t, 9);
        EXPECT_GT(p, 1);
        EXPECT_LT(p, 6.9);
        // The limit is 70% of the way from the top to the skyline, turned from cells into pixels.
        EXPECT_LT(dots[0].y + 0.75, 0.7 * land.skyline * land.cell_px);
        ++seen;
    }
    EXPECT_GT(seen, 0u);
    std::vector<scene::Dot> none;
    scene::collect_meteor_trail(land, 0, false, 0, none);
    EXPECT_TRUE(none.empty());
}

TEST(SceneFrame, HillLayersShiftByWholeCellsWithTheParallax) {
    const auto baked = scene::bake_scene(1180, 760, 1, false, 0, false);
    const double cell = baked.landscape.cell_px;
    const auto still = scene::frame_shapes(baked, 0, {0, 0});
    EXPECT_FLOAT_EQ(still.layers[2].left, static_cast<float>(-20 * cell));
    const auto right = scene::frame_shapes(baked, 0, {1, 0});
    // Full parallax moves the near layer 8 cells further left, from -20 to -28. The layer is 40
    // cells wider than the view, so it still reaches 12 cells past the right edge and no gap opens
    // there.
    EXPECT_FLOAT_EQ(right.layers[2].left, static_cast<float>(-28 * cell));  // near layer, depth 1
    EXPECT_FLOAT_EQ(right.layers[2].top, still.layers[2].top);
    // A tint reaches the moving colours.
    const auto tinted = scene::frame_shapes(scene::bake_scene(1180, 760, 1, true, 0x808080, false), 0, {0, 0});
    // The tint is a pure grey, so every moving colour must come out with equal channels; an
    // unequal one would have missed the tint.
    for (const auto& run : tinted.runs) {
        const auto r = run.colour >> 16 & 0xFF, g = run.colour >> 8 & 0xFF, b = run.colour & 0xFF;
        EXPECT_TRUE(r == g && g == b) << std::hex << run.colour;
    }
    EXPECT_EQ(tinted.light_colour >> 16 & 0xFF, tinted.light_colour & 0xFF);
}

TEST(GlassStill, BlurredTwiceSampledAtTheNearestEdgeAndDimmedWhenSofter) {
    const auto land = scene::make_landscape(400, 300);
    const auto sharp = scene::bake_glass_backdrop(land, 0);
    EXPECT_EQ(sharp.cols, land.cols);
    // With a blur of 0 the two copies are the same picture; a blur of 24 must part them from each
    // other and from the sharp one.
    EXPECT_EQ(sharp.soft, sharp.softer);
    const auto soft = scene::bake_glass_backdrop(land, 24);
    EXPECT_NE(soft.soft, soft.softer);
    EXPECT_NE(soft.soft, sharp.soft);
    for (double x : {-50.0, 0.0, 133.0, 399.0, 900.0})
        for (double y : {-5.0, 100.0, 299.0, 1000.0}) {
            const auto c = scene::sample_glass_backdrop(soft, true, x, y);
            // The softer copy is dimmed so that no channel passes 0.62, and this holds for points
            // outside the 400 × 300 view as well.
            for (float v : c) EXPECT_LE(v, 0.62F);
        }
    // Outside the landscape: the nearest edge cell.
    EXPECT_EQ(scene::sample_glass_backdrop(sharp, false, -100, -100), scene::sample_glass_backdrop(sharp, false, 0, 0));
    // Both points lie far past the bottom right, so they end on the same corner cell.
    EXPECT_EQ(scene::sample_glass_backdrop(sharp, false, 1e9, 1e9), scene::sample_glass_backdrop(sharp, false, 1e6, 1e7));
    // An empty backdrop has no edge cell to fall back on, so the sample is black.
    EXPECT_EQ(scene::sample_glass_backdrop(scene::GlassBackdrop{}, false, 1, 1), (std::array<float, 3>{0, 0, 0}));
}

TEST(GlassStill, TheCurrentStillIsRefreshedAndRetintedInPlace) {
    // The current still is shared by the whole process, so the case clears it on entry and again
    // at the end to stay independent of test order.
    scene::clear_current_still();
    EXPECT_EQ(scene::current_glass_still(), nullptr);
    scene::set_current_still_tint(0x808080);  // nothing to tint yet
    EXPECT_EQ(scene::current_glass_still(), nullptr);
    const auto baked = scene::bake_scene(300, 200, 1, false, 0, false);
    // Only changes of the generation are compared, since other cases may have moved the number
    // before this one.
    const auto before = scene::glass_still_generation();
    scene::refresh_current_still(baked, std::nullopt, 8);
    ASSERT_NE(scene::current_glass_still(), nullptr);
    EXPECT_NE(scene::glass_still_generation(), before);
    const auto built = scene::glass_still_generation();
    scene::set_current_still_tint(std::nullopt);
    EXPECT_EQ(scene::glass_still_generation(), built);  // unchanged tint
    // A different tint moves the generation without a new bake or refresh, which tells a user of
    // the still that its colours have changed.
    scene::set_current_still_tint(0x808080);
    EXPECT_NE(scene::glass_still_generation(), built);
    const auto grey = scene::sample_glass_backdrop(*scene::current_glass_still(), false, 150, 20);
    EXPECT_FLOAT_EQ(grey[0], grey[1]);
    EXPECT_FLOAT_EQ(grey[1], grey[2]);
    scene::clear_current_still();
}

}  // namespace

TEST(SceneFrame, TheMovingColoursTakeTheScenesTintBeforeTheBakeCatchesUp) {
    const auto plain = scene::bake_scene(1180, 760, 1, false, 0, false);
    // The last argument decides the tint of the moving colours: a value recolours them, nullopt
    // means no tint, and leaving it out takes the tint stored in the bake.
    const auto untinted = scene::frame_shapes(plain, 0, {0, 0}, std::nullopt);
    const auto retinted = scene::frame_shapes(plain, 0, {0, 0}, 0x808080u);
    ASSERT_FALSE(retinted.runs.empty());
    // The same length lets the loop below read both lists by one index.
    ASSERT_EQ(retinted.runs.size(), untinted.runs.size());
    // Set once an untinted run has red and blue that differ. Without it the grey checks would also
    // pass on a scene that had no colour to begin with.
    bool coloured = false;
    for (std::size_t i = 0; i < retinted.runs.size(); ++i) {
        const auto c = retinted.runs[i].colour;
        EXPECT_TRUE((c >> 16 & 0xFF) == (c & 0xFF) && (c >> 8 & 0xFF) == (c & 0xFF)) << std::hex << c;
        const auto u = untinted.runs[i].colour;
        coloured = coloured || (u >> 16 & 0xFF) != (u & 0xFF);
    }
    EXPECT_TRUE(coloured);  // the untinted sun is not grey
    EXPECT_EQ(retinted.light_colour, scene::tint_colour(scene::ground_light, true, 0x808080));
    // Dots come in a cool and a warm star colour, so either one after tinting is accepted.
    for (const auto& dot : retinted.dots)
        EXPECT_TRUE(dot.colour == scene::tint_colour(scene::cool_star, true, 0x808080) ||
                    dot.colour == scene::tint_colour(scene::warm_star, true, 0x808080))
            << std::hex << dot.colour;

    // A tint taken away shows the landscape's own colours at once, though it was baked tinted.
    const auto tinted = scene::bake_scene(1180, 760, 1, true, 0x808080, false);
    EXPECT_EQ(scene::frame_shapes(tinted, 0, {0, 0}, std::nullopt).light_colour, scene::ground_light);
    // With the argument left out the bake's own tint applies and must agree with the same tint
    // passed in over an untinted bake, or the colours would shift when a background bake arrives.
    EXPECT_EQ(scene::frame_shapes(tinted, 0, {0, 0}).light_colour, retinted.light_colour);
}
