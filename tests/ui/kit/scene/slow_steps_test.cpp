// The slow parts of the dusk scene move on in steps, the meteor at the
// frame's own time, and the backdrop's tick sleeps until the next of either:
// a step or a meteor it slept through would be a frame never drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/frame.hpp"

namespace {

bool same_dot(const scene::Dot& a, const scene::Dot& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.radius == b.radius &&
           a.colour == b.colour && a.alpha == b.alpha;
}

bool same_run(const scene::PixelRun& a, const scene::PixelRun& b) {
    return a.x == b.x && a.y == b.y && a.length == b.length && a.colour == b.colour;
}

// Everything but the meteor, which keeps its own time.
bool same_slow_shapes(const scene::FrameShapes& a, const scene::FrameShapes& b) {
    if (a.meteor || b.meteor || a.breathing != b.breathing || a.dots.size() != b.dots.size() ||
        a.runs.size() != b.runs.size() || a.lights.size() != b.lights.size())
        return false;
    for (std::size_t i = 0; i < a.dots.size(); ++i)
        if (!same_dot(a.dots[i], b.dots[i])) return false;
    for (std::size_t i = 0; i < a.runs.size(); ++i)
        if (!same_run(a.runs[i], b.runs[i])) return false;
    for (std::size_t i = 0; i < a.lights.size(); ++i)
        if (a.lights[i].column != b.lights[i].column || a.lights[i].row != b.lights[i].row ||
            a.lights[i].glow != b.lights[i].glow)
            return false;
    return true;
}

TEST(SlowSteps, WithinAStepTheSceneHoldsAndTheNextStepMovesIt) {
    const auto baked = scene::bake_scene(1180, 760, 1, false, 0, false);
    int moved = 0, checked = 0;
    // Moments with no meteor in flight, spread over a minute of the scene.
    for (double t = 0.3; t < 60; t += 0.7) {
        const double start = scene::slow_time(t);
        ASSERT_LE(start, t);
        ASSERT_GT(start + scene::slow_step, t);
        const auto at_start = scene::frame_shapes(baked, start, {0, 0});
        const auto within = scene::frame_shapes(baked, start + scene::slow_step * 0.9, {0, 0});
        const auto next = scene::frame_shapes(baked, start + scene::slow_step * 1.5, {0, 0});
        if (at_start.meteor || within.meteor || next.meteor) continue;
        ++checked;
        EXPECT_TRUE(same_slow_shapes(at_start, within)) << "at " << t;
        if (!same_slow_shapes(at_start, next)) ++moved;
    }
    ASSERT_GT(checked, 40);
    // The stars twinkle at every step.
    EXPECT_EQ(moved, checked);
}

TEST(SlowSteps, TheNextMeteorIsWhereTheTrailFirstShows) {
    const auto baked = scene::bake_scene(1180, 760, 1, false, 0, false);
    const auto& land = baked.landscape;
    int seen = 0;
    for (double t = 0; t < 180;) {
        const auto start = scene::next_meteor(t);
        ASSERT_TRUE(start);
        ASSERT_GT(*start, t);
        // No meteor between `t` and its start: the tick may sleep until then.
        for (double u = t; u < *start; u += 0.01) {
            std::vector<scene::Dot> trail;
            scene::collect_meteor_trail(land, u, false, 0, trail);
            ASSERT_TRUE(trail.empty()) << "a meteor at " << u << " before the one said to start at " << *start;
        }
        std::vector<scene::Dot> trail;
        scene::collect_meteor_trail(land, *start + 0.05, false, 0, trail);
        // One whose path starts low in the sky is never drawn; the rest show at once.
        if (!trail.empty()) ++seen;
        t = *start + 1;
    }
    EXPECT_GT(seen, 5);
}

}  // namespace
