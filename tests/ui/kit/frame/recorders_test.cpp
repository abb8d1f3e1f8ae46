/*
 * Covers the values remembered from painting and the glass shapes worked out from them. The
 * recorders write through shared pointers, and a recorded tab size later decides whether tab_glass
 * draws a folder or one plain surface.
 */
#include <gtest/gtest.h>

#include "frame/recorders.hpp"

namespace frame {
namespace {

TEST(Recorders, EachPaintReplacesTheLastValue) {
    const auto rows = std::make_shared<RowBoundsMap::element_type>();
    record_row_bounds(rows, "Alpha", {0, 10, 200, 40});
    record_row_bounds(rows, "Beta", {0, 50, 200, 40});
    record_row_bounds(rows, "Alpha", {0, 90, 200, 40});  // the list scrolled
    ASSERT_EQ(rows->size(), 2U);
    EXPECT_EQ(rows->at("Alpha"), (Bounds{0, 90, 200, 40}));
    EXPECT_EQ(rows->at("Beta"), (Bounds{0, 50, 200, 40}));

    const auto tabs = std::make_shared<std::optional<Size>>();
    // Only the size is kept; the position of the bounds is dropped.
    record_tab_size(tabs, {5, 6, 300, 44});
    record_tab_size(tabs, {5, 6, 280.5F, 44});
    EXPECT_EQ(*tabs, (Size{280.5F, 44}));
}

TEST(TabGlass, FolderWhenTheTabsLeaveRoomElseOneRoundedSurface) {
    const Bounds area{10, 20, 600.4F, 400};
    // Sizes round to whole pixels before the shapes are joined: the tabs become 300 × 44, the body
    // starts at 20 + 44 = 64, and the concave corner fills the 16 px square right of the tabs and
    // just above the body.
    const TabGlass folder = tab_glass(area, Size{299.6F, 44.2F});
    ASSERT_EQ(folder.surfaces.size(), 2U);
    EXPECT_EQ(folder.surfaces[0].bounds, (Bounds{10, 20, 300, 44}));
    EXPECT_EQ(folder.surfaces[0].radii, (CornerRadii{18, 18, 0, 0}));
    EXPECT_EQ(folder.surfaces[1].bounds, (Bounds{10, 64, 600, 356}));
    EXPECT_EQ(folder.surfaces[1].radii, (CornerRadii{0, 20, 20, 20}));
    EXPECT_EQ(folder.concave_corner, (Bounds{310, 48, 16, 16}));

    struct Case {
        std::optional<Size> tabs;
        const char* why;
    } plain[] = {
        {std::nullopt, "no row recorded yet"},
        {Size{565, 44}, "35 px to the right"},
        {Size{300, 361}, "39 px below"},
    };
    for (const auto& c : plain) {
        const TabGlass one = tab_glass(area, c.tabs);
        ASSERT_EQ(one.surfaces.size(), 1U) << c.why;
        // The plain surface keeps the area as given, with its width of 600.4 unrounded.
        EXPECT_EQ(one.surfaces[0].bounds, area) << c.why;
        EXPECT_EQ(one.surfaces[0].radii, (CornerRadii{20, 20, 20, 20})) << c.why;
        EXPECT_FALSE(one.concave_corner) << c.why;
    }
    // Exactly 36 right and 40 below is enough.
    EXPECT_EQ(tab_glass(area, Size{564, 360}).surfaces.size(), 2U);
}

}  // namespace
}  // namespace frame
