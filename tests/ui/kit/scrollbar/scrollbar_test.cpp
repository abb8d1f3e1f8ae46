/*
 * Checks the scrollbar's geometry and its drag without a window. `thumb_geometry` turns track,
 * viewport and scroll offset into a thumb, and `press` and `move` work from that result, sharing
 * one optional grab distance that lives between events. Offsets run from 0 down to minus the
 * maximum.
 */
#include "scrollbar/scrollbar.hpp"

#include <gtest/gtest.h>

namespace scrollbar {
namespace {

TEST(Scrollbar, ThumbSizes) {
    struct Case {
        float track, viewport, max_offset, offset;
        float thumb_len, travel, thumb_top;
    };
    // The thumb takes the viewport's share of the content: 400 × 400 / (400 + 1200) = 100. The
    // fourth row's share would be 1.6, so a floor of 32 applies, and in the last row the 50 px
    // track holds the thumb to half, 25.
    const Case cases[] = {
        {400, 400, 1200, 0, 100, 300, 0},
        {400, 400, 1200, -1200, 100, 300, 300},
        {400, 400, 1200, 50, 100, 300, 0},  // overscroll clamps
        {400, 400, 99600, 0, 32, 368, 0},
        {50, 50, 99950, 0, 25, 25, 0},
    };
    for (const auto& c : cases) {
        const auto g = thumb_geometry({0, 0, 12, c.track}, c.viewport, c.max_offset, c.offset);
        EXPECT_TRUE(g.visible);
        EXPECT_FLOAT_EQ(g.thumb_len, c.thumb_len) << c.track << " " << c.max_offset;
        EXPECT_FLOAT_EQ(g.travel, c.travel);
        EXPECT_FLOAT_EQ(g.thumb_top, c.thumb_top);
    }
    const auto q = thumb_quad(thumb_geometry({10, 20, 12, 400}, 400, 1200, -600));
    EXPECT_FLOAT_EQ(q.x, 13);
    EXPECT_FLOAT_EQ(q.y, 170);
    EXPECT_FLOAT_EQ(q.width, 6);
}

TEST(Scrollbar, NothingToScrollShowsNoThumbAndEndsTheDrag) {
    const auto grab = std::make_shared<std::optional<float>>(5.0f);
    for (auto g : {thumb_geometry({0, 0, 12, 400}, 400, 0, 0), thumb_geometry({0, 0, 12, 0}, 400, 10, 0),
                   thumb_geometry({0, 0, 12, 400}, 0, 10, 0)}) {
        EXPECT_FALSE(g.visible);
        EXPECT_EQ(press(g, grab, 10), std::nullopt);
    }
    hidden(grab);
    EXPECT_FALSE(grab->has_value());
}

TEST(Scrollbar, PressBesideTheThumbJumpsAndTheDragClamps) {
    const auto grab = std::make_shared<std::optional<float>>();
    const auto g = thumb_geometry({0, 100, 12, 400}, 400, 1200, 0);  // thumb 0..100, travel 300
    // 10 px below the thumb: its middle lands under the pointer.
    const auto jumped = press(g, grab, 100 + 110);
    ASSERT_TRUE(jumped);
    // The press is 110 into the track, so centring the 100 px thumb puts its top at 60 and the
    // grab at 50. The next move, to 160, gives 160 - 50 = 110.
    EXPECT_FLOAT_EQ(*jumped, -(60.0f / 300) * 1200);
    EXPECT_FLOAT_EQ(**grab, 50);
    EXPECT_FLOAT_EQ(*move(g, grab, 100 + 160, true), -(110.0f / 300) * 1200);
    EXPECT_FLOAT_EQ(*move(g, grab, -500, true), 0);
    EXPECT_FLOAT_EQ(*move(g, grab, 5000, true), -1200);
    EXPECT_TRUE(release(grab));
    EXPECT_EQ(move(g, grab, 300, true), std::nullopt);
    EXPECT_FALSE(release(grab));
}

TEST(Scrollbar, PressOnTheThumbKeepsTheOffsetAndAMoveWithoutTheButtonEndsIt) {
    const auto grab = std::make_shared<std::optional<float>>();
    const auto g = thumb_geometry({0, 0, 12, 400}, 400, 1200, -600);  // thumb 150..250
    EXPECT_EQ(press(g, grab, 170), std::nullopt);
    // 170 - 150, the distance into the thumb: a move to the same place then gives -600 back.
    EXPECT_FLOAT_EQ(**grab, 20);
    EXPECT_FLOAT_EQ(*move(g, grab, 170, true), -600);
    EXPECT_EQ(move(g, grab, 200, false), std::nullopt);
    EXPECT_FALSE(grab->has_value());
    EXPECT_EQ(press(g, grab, 401), std::nullopt);  // off the track
    EXPECT_FALSE(grab->has_value());
}

}  // namespace
}  // namespace scrollbar
