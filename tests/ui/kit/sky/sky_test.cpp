// The light backdrop: its bands, clock, strips and images, without a window.
#include <gtest/gtest.h>

#include <memory>

#include "appearance/appearance.hpp"
#include "sky/sky.hpp"

namespace {

using namespace std::chrono_literals;
using sky::Motion;
using sky::Picture;

const sky::Instant start{};

sky::SkyFrame frame_at(sky::SkyLayerState& state, const colour::ColourSet& set, float width, float height,
                       std::chrono::nanoseconds at, bool active = true, Motion motion = Motion::Full) {
    return sky::sky_layer(state, set, width, height, 1, active, start + at, motion);
}

std::vector<sky::Piece> images_of(const sky::SkyFrame& frame, Picture picture) {
    std::vector<sky::Piece> out;
    for (const auto& p : frame.pieces)
        if (p.image && p.picture == picture) out.push_back(p);
    return out;
}

TEST(SkyLayer, TheLightSetsBandsAreMovedTowardWhiteTheDarkOnesAreNot) {
    sky::SkyLayerState light_state, dark_state;
    const auto light = frame_at(light_state, appearance::light_set(), 1180, 760, 0s);
    EXPECT_EQ(light.pieces.front().colour, 0xE7EBF9u);  // #c9d3f2 55 % toward white
    EXPECT_EQ(light.pieces.front().y, 0);
    const auto dark = frame_at(dark_state, appearance::dark_set(), 1180, 760, 0s);
    EXPECT_EQ(dark.pieces.front().colour, appearance::dark_set().sky[0]);
    // A tiny area still gives every band 4 units (16 px), the last one too.
    sky::SkyLayerState tiny;
    const auto small = frame_at(tiny, appearance::dark_set(), 100, 10, 0s);
    float covered = 0;
    for (std::size_t i = 0; i < 21; ++i) covered += small.pieces[i].height;
    EXPECT_FLOAT_EQ(covered, 6 * 16);
    EXPECT_FLOAT_EQ(small.pieces[20].height, 16);
}

TEST(SkyLayer, ReducedMotionNeverMovesAndAsksNoRedraw) {
    sky::SkyLayerState state;
    const auto first = frame_at(state, appearance::light_set(), 1180, 760, 0s, true, Motion::Reduced);
    const auto later = frame_at(state, appearance::light_set(), 1180, 760, 37s, true, Motion::Reduced);
    EXPECT_FALSE(first.delay);
    EXPECT_FALSE(later.delay);
    ASSERT_EQ(first.pieces.size(), later.pieces.size());
    for (std::size_t i = 0; i < first.pieces.size(); ++i) {
        EXPECT_EQ(first.pieces[i].x, later.pieces[i].x);
        EXPECT_EQ(first.pieces[i].opacity, later.pieces[i].opacity);
    }
}

TEST(SkyLayer, StripsStepByArtPixelsAndPauseAfterTenInactiveSeconds) {
    sky::SkyLayerState state;
    const auto& set = appearance::light_set();
    const auto at0 = frame_at(state, set, 1180, 760, 0s);
    ASSERT_TRUE(at0.delay);
    EXPECT_NEAR(at0.delay->count(), 0.505, 1e-9);  // strip 3 steps every 0.5 s
    EXPECT_EQ(images_of(at0, Picture::Strip3).front().x, 0);
    EXPECT_EQ(images_of(frame_at(state, set, 1180, 760, 1500ms), Picture::Strip3).front().x, -12);
    // Inactive from 2 s: at 12 s the clock pauses at 12 s of animation.
    frame_at(state, set, 1180, 760, 2s, false);
    const auto paused = frame_at(state, set, 1180, 760, 12s, false);
    EXPECT_FALSE(paused.delay);
    EXPECT_EQ(images_of(frame_at(state, set, 1180, 760, 30s, false), Picture::Strip3).front().x, -96);
    // Active again: going on from where it stopped.
    const auto resumed = frame_at(state, set, 1180, 760, 100s, true);
    EXPECT_TRUE(resumed.delay);
    EXPECT_EQ(images_of(resumed, Picture::Strip3).front().x, -96);
    EXPECT_EQ(images_of(frame_at(state, set, 1180, 760, 101s), Picture::Strip3).front().x, -104);
    // Under Full, an inactive window also waits for the pause.
    sky::SkyLayerState waiting;
    frame_at(waiting, set, 1180, 760, 0s, false);
    EXPECT_NEAR(frame_at(waiting, set, 1180, 760, 9995ms, false).delay->count(), 0.010, 1e-6);
}

TEST(SkyLayer, ANarrowWindowStillShowsEachStripAndTheImagesHaveTheirSizes) {
    sky::SkyLayerState state;
    const auto frame = frame_at(state, appearance::light_set(), 300, 400, 1500ms);
    for (auto strip : {Picture::Strip1, Picture::Strip2, Picture::Strip3}) {
        const auto copies = images_of(frame, strip);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_LE(copies[0].x, 0);
    }
    EXPECT_EQ(state.images[0].width, 1200u);
    EXPECT_EQ(state.images[2].height, 40u);
    EXPECT_EQ(state.images[3].width, 204u * 6);
    EXPECT_EQ(state.images[4].height, 18u * 6);
    EXPECT_EQ(state.images[5].width, 180u);
    EXPECT_EQ(images_of(frame, Picture::FarSilhouette).front().x, -612);
    // A colour change makes new images and retires the old ones; the same colours reuse them.
    const auto first_id = state.images[0].id;
    frame_at(state, appearance::light_set(), 300, 400, 2s);
    EXPECT_EQ(state.images[0].id, first_id);
    EXPECT_TRUE(state.retired.empty());
    frame_at(state, appearance::dark_set(), 300, 400, 2s);
    EXPECT_NE(state.images[0].id, first_id);
    EXPECT_EQ(state.retired.size(), 6u);
}

TEST(SkyLayer, PropsSitOnTheHighestColumnUnderThem) {
    std::int32_t width = 0;
    const auto cells = sky::silhouette_cells(sky::town_outline(), 0x102030, width);
    ASSERT_EQ(width, 204);
    auto filled = [&](std::int32_t x, std::int32_t y) { return cells[(static_cast<std::size_t>(y) * width + x) * 4 + 3] != 0; };
    // The tower at 32..34 stands on the 13-high segment (columns 28..33) and the next one (11 high):
    // the highest top is row 7, so its bottom row is 6 and its top row 0 ("#.#").
    EXPECT_TRUE(filled(32, 0));
    EXPECT_FALSE(filled(33, 0));
    EXPECT_TRUE(filled(34, 6));
    EXPECT_FALSE(filled(35, 6));
    EXPECT_TRUE(filled(0, 19));
    EXPECT_FALSE(filled(0, 11));  // the first segment is 8 high
    EXPECT_GE(sky::star_field().size(), 100u);
    EXPECT_LT(sky::star_field().size(), 240u);
}

TEST(IconImage, ASquareWithCornersOfAQuarterAndABitRoundedHalfAwayFromZero) {
    auto picture = std::make_shared<const art::RenderImage>(art::RenderImage{7, 2, 2, std::vector<std::uint8_t>(16)});
    const struct {
        float size, radius;
    } cases[] = {{40, 10}, {48, 12}, {25, 7}, {50, 13}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const auto icon = sky::icon_image(picture, c.size);
        EXPECT_EQ(icon.size, c.size);
        EXPECT_EQ(icon.corner_radius, c.radius);
        EXPECT_EQ(icon.image, picture);
    }
}

}  // namespace
