/*
 * Checks when the backdrop bakes its scene and when it rebuilds its still, with recording
 * callbacks in place of real baking. A call to prepare_frame bakes inside the frame, hands one
 * bake to the background or does nothing, depending on what has changed and whether performance
 * mode is on. A background result comes back through apply_bake, and the old bake stays in use
 * until then. The cases count callback calls to tell these paths apart.
 */
#include <gtest/gtest.h>

#include "scene/backdrop.hpp"

namespace {

using scene::BakeArgs;
using scene::BakedScene;

// A stand-in bake that only carries its key, so the test sees which inputs it used.
struct Recorder {
    // now holds the bakes made inside a frame and background those handed off; handles keeps the
    // weak pointer that came with each background bake.
    std::vector<BakeArgs> now, background;
    std::vector<std::weak_ptr<scene::Backdrop>> handles;
    int stills = 0;
    std::vector<std::optional<std::uint32_t>> retints;

    // The callbacks capture this, so the Recorder must outlive the backdrop; the tests declare it
    // first for that reason.
    std::shared_ptr<scene::Backdrop> make() {
        return scene::Backdrop::make([this](const BakeArgs& a) { now.push_back(a); return fake(a); },
                                     [this](BakeArgs a, std::weak_ptr<scene::Backdrop> h) {
                                         background.push_back(a);
                                         handles.push_back(std::move(h));
                                     },
                                     [this](const BakedScene&, std::optional<std::uint32_t>, float) { ++stills; });
    }
    static BakedScene fake(const BakeArgs& a) {
        BakedScene baked;
        // Size and scale go through bake_key so that the fake carries the same rounded key as a
        // real bake of these arguments.
        const auto key = scene::bake_key(a.width, a.height, a.scale);
        baked.baked_width = key.width;
        baked.baked_height = key.height;
        baked.baked_scale = key.scale;
        baked.tint_present = a.tint.has_value();
        baked.tint = a.tint.value_or(0);
        baked.coarse = a.coarse;
        return baked;
    }
};

TEST(Backdrop, TheFirstFrameBakesInTheFrameAndBuildsTheStill) {
    Recorder r;
    auto s = r.make();
    s->prepare_frame(1180, 760, 1);
    EXPECT_EQ(r.now.size(), 1u);
    EXPECT_TRUE(r.background.empty());
    EXPECT_EQ(r.stills, 1);
    EXPECT_EQ(s->still_stale(), 0);
    // The same size again finds a fitting bake and a current still, so neither count moves.
    s->prepare_frame(1180, 760, 1);
    EXPECT_EQ(r.now.size(), 1u);
    EXPECT_EQ(r.stills, 1);
}

TEST(Backdrop, AResizeBakesInTheFrameUnlessPerformanceIsOn) {
    Recorder r;
    auto s = r.make();
    s->prepare_frame(800, 600, 1);
    s->prepare_frame(801, 600, 1);
    EXPECT_EQ(r.now.size(), 2u);
    EXPECT_TRUE(r.background.empty());
    EXPECT_EQ(r.stills, 2);
    // The replaced bake is handed out once for release; taking it empties the list.
    EXPECT_EQ(s->take_retired().size(), 1u);
    EXPECT_TRUE(s->take_retired().empty());

    EXPECT_TRUE(s->set_performance(true));
    EXPECT_EQ(s->still_stale(), 2);
    s->prepare_frame(801, 600, 1);  // entering performance: a coarse bake now
    ASSERT_EQ(r.now.size(), 3u);
    EXPECT_TRUE(r.now.back().coarse);
    s->prepare_frame(900, 600, 1);
    s->prepare_frame(1000, 600, 1);
    // 900 hands off a bake, and 1000 finds that one still in flight, so it starts nothing more.
    EXPECT_EQ(r.now.size(), 3u);
    ASSERT_EQ(r.background.size(), 1u);  // two resizes, one background bake
    EXPECT_EQ(s->baked()->baked_width, 801u);  // the old bake keeps drawing
    EXPECT_EQ(r.stills, 2);                    // never rebuilt with performance on

    // This result is for a width of 900 while the frame is already at 1000, so it ends the flight
    // without settling the size.
    s->apply_bake(Recorder::fake(r.background.front()));
    EXPECT_FALSE(s->bake_in_flight());
    s->prepare_frame(1000, 600, 1);  // the result is stale already: one more
    EXPECT_EQ(r.background.size(), 2u);
}

TEST(Backdrop, ATintChangeRetintsTheStillAtOnceAndBakesInTheBackground) {
    Recorder r;
    auto s = r.make();
    auto retint = [&](std::optional<std::uint32_t> t) { r.retints.push_back(t); };
    // Returns false because no tint and a blur of 24 are already the starting values.
    EXPECT_FALSE(s->set_tint_and_blur(std::nullopt, 24.0f, retint));
    s->prepare_frame(640, 400, 1);
    EXPECT_TRUE(s->set_tint_and_blur(0x2563eb, 24.0f, retint));
    EXPECT_EQ(r.retints, (std::vector<std::optional<std::uint32_t>>{0x2563eb}));
    s->prepare_frame(640, 400, 1);
    EXPECT_EQ(r.now.size(), 1u);
    ASSERT_EQ(r.background.size(), 1u);
    EXPECT_EQ(r.background[0].tint, 0x2563ebu);
    EXPECT_FALSE(s->set_tint_and_blur(0x2563eb, 24.0f, retint));
    EXPECT_TRUE(s->set_tint_and_blur(0x2563eb, 30.0f, retint));  // blur only: no retint
    EXPECT_EQ(r.retints.size(), 1u);
    s->prepare_frame(640, 400, 1);
    // One still comes from the first frame and one more from the tint and blur changes together.
    EXPECT_EQ(r.stills, 2);
}

TEST(Backdrop, PointerParallax) {
    Recorder r;
    auto s = r.make();
    // Each axis maps the viewport to -1..1 as 2 × x / width - 1, so 0 gives -1, 800 of 800 gives 1
    // and 0.5 of 1 gives 0. The result tells whether the move itself asks for a redraw.
    EXPECT_TRUE(s->point_at(0, 0, 800, 600, false, false));
    EXPECT_EQ(s->parallax_target(), (std::array<double, 2>{-1, -1}));
    EXPECT_TRUE(s->point_at(800, 600, 800, 600, false, false));
    EXPECT_EQ(s->parallax_target(), (std::array<double, 2>{1, 1}));
    EXPECT_TRUE(s->point_at(0.5, 0.5, 0, 0, false, false));  // a zero viewport counts as 1 x 1
    EXPECT_EQ(s->parallax_target(), (std::array<double, 2>{0, 0}));
    EXPECT_FALSE(s->point_at(800, 0, 800, 600, true, false));  // reduced motion: untouched
    EXPECT_EQ(s->parallax_target(), (std::array<double, 2>{0, 0}));
    s->set_performance(true);
    EXPECT_FALSE(s->point_at(10, 10, 800, 600, false, true));  // the pending tick redraws
}

TEST(Backdrop, ABakeFinishingAfterTheSceneIsGoneIsDropped) {
    Recorder r;
    auto s = r.make();
    s->prepare_frame(640, 400, 1);
    s->set_tint_and_blur(0x808080, 24.0f);
    s->prepare_frame(640, 400, 1);
    ASSERT_EQ(r.handles.size(), 1u);
    // This drops the last strong pointer although a bake is still outstanding. The background side
    // holds only a weak one, so it must lock it before applying a result.
    s.reset();
    EXPECT_EQ(r.handles[0].lock(), nullptr);
}

}  // namespace
