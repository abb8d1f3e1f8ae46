/*
 * Checks the rectangle lists built for a plate with stepped corners by placing them in a given
 * width and height and comparing the resulting boxes. Fill rectangles come first and edge
 * rectangles after them, and the checks by index rely on that order. A depth of d gives 2d + 1
 * fill rectangles and 4 + 8d edge rectangles, so depth 3 gives 7 and 28.
 */
#include <gtest/gtest.h>

#include "plate/plate.hpp"

namespace plate {
namespace {

std::vector<Box> placed(const std::vector<PlateRect>& rects, float w, float h) {
    std::vector<Box> out;
    for (const auto& r : rects) out.push_back(place(r, w, h));
    return out;
}

float area(const Box& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); }

TEST(Plate, StepFourDepthOneOnAHundredByForty) {
    const std::vector<Box> fill = placed(fill_rects(4, 1), 100, 40);
    // Boxes read x0, x1, y0, y1: the top and bottom strips are inset by the step of 4, and the
    // full-width middle runs from 4 to 36.
    EXPECT_EQ(fill, (std::vector<Box>{{4, 96, 0, 4}, {4, 96, 36, 40}, {0, 100, 4, 36}}));

    const std::vector<Box> edge = placed(edge_rects(4, 1, 1), 100, 40);
    ASSERT_EQ(edge.size(), 12U);
    // Top line, left line, bottom line, right line.
    EXPECT_EQ(edge[0], (Box{4, 96, 0, 1}));
    // The side line starts at 5 rather than 4 because the corner tread already covers that row; a
    // translucent line would look heavier where pieces overlapped.
    EXPECT_EQ(edge[1], (Box{0, 1, 5, 35}));
    EXPECT_EQ(edge[2], (Box{4, 96, 39, 40}));
    EXPECT_EQ(edge[3], (Box{99, 100, 5, 35}));
    // Each corner (left-top, left-bottom, right-top, right-bottom): a 1 × 4 riser, a 4 × 1 tread.
    const std::vector<Box> corners{{4, 5, 1, 5},   {0, 4, 4, 5},   {4, 5, 35, 39},  {0, 4, 35, 36},
                                   {95, 96, 1, 5}, {96, 100, 4, 5}, {95, 96, 35, 39}, {96, 100, 35, 36}};
    EXPECT_EQ(std::vector<Box>(edge.begin() + 4, edge.end()), corners);
}

TEST(Plate, StepZeroIsAPlainRectangleWithItsOutlineInside) {
    const Hsla fill{0.5F, 0.5F, 0.5F, 1};
    const Hsla line{0, 0, 1, 0.2F};
    const Plate p = glass_plate(0, 2, fill, PlateEdge{line, 1});
    ASSERT_EQ(p.rects.size(), 5U + 4U + 16U);
    const std::vector<Box> boxes = placed(p.rects, 50, 30);
    // At step 0 the strips keep their places in the list but have no area, and index 4, the
    // middle, covers the whole plate.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(area(boxes[i]), 0) << i;
    EXPECT_EQ(boxes[4], (Box{0, 50, 0, 30}));
    EXPECT_EQ(boxes[5], (Box{0, 50, 0, 1}));
    EXPECT_EQ(boxes[6], (Box{0, 1, 1, 29}));
    EXPECT_EQ(boxes[7], (Box{0, 50, 29, 30}));
    EXPECT_EQ(boxes[8], (Box{49, 50, 1, 29}));
    for (std::size_t i = 9; i < boxes.size(); ++i) EXPECT_EQ(area(boxes[i]), 0) << i;
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(p.rects[i].colour, fill);
    for (std::size_t i = 5; i < p.rects.size(); ++i) EXPECT_EQ(p.rects[i].colour, line);
}

TEST(Plate, AMissingFillOrEdgeAddsNothing) {
    EXPECT_TRUE(glass_plate(4, 3, std::nullopt, std::nullopt).rects.empty());
    EXPECT_EQ(glass_plate(4, 3, Hsla{}, std::nullopt).rects.size(), 7U);
    EXPECT_EQ(glass_plate(4, 3, std::nullopt, PlateEdge{Hsla{}, 2}).rects.size(), 4U + 24U);
}

}  // namespace
}  // namespace plate
