/*
 * Checks where a row's menu is placed, how wide it gets and what its delete item says. row_menu
 * fills the caller's RowMenu from a request and returns a state telling whether there is a menu to
 * show. Labels are measured by a callback in the request, which makes the widths here exact.
 */
#include "frame/row_menu.hpp"

#include <gtest/gtest.h>

namespace frame {
namespace {

RowMenuRequest request(double width, double height, RowRect row) {
    RowMenuRequest r;
    r.kind = 1;
    r.row = row;
    r.viewport_width = width;
    r.viewport_height = height;
    // Seven pixels a character, as a stand-in for the window's measure.
    r.widest_label = [](const std::vector<std::string>& labels) {
        std::size_t most = 0;
        for (const auto& l : labels) most = std::max(most, l.size());
        return 7.0 * static_cast<double>(most);
    };
    return r;
}

}  // namespace

TEST(RowMenu, PlacedBesideItsRowInsideTheWindow) {
    struct Case {
        const char* name;
        double width, height;
        RowRect row;
        double left, top, menu_width;
    };
    // The menu starts 6 px right of the row and 4 px above it, then is pushed back to stay 8 px
    // inside the window. At 300 px wide, left is 300 - 8 - 250 = 42; at 200 px the menu shrinks to
    // 200 - 16 = 184. At the bottom, 270 leaves 322 px for the menu above the margin. In the tiny
    // window the width stops at 0 instead of going negative.
    const Case cases[] = {
        // "Create a desktop shortcut": 25 × 7 + 65 = 240 px, widened to 250.
        {"beside the row", 1180, 760, {16, 200, 240, 40}, 262, 196, 250},
        {"a 300 px window", 300, 760, {16, 200, 240, 40}, 42, 196, 250},
        {"narrower than the menu", 200, 760, {16, 200, 240, 40}, 8, 196, 184},
        {"near the bottom", 1180, 600, {16, 560, 240, 40}, 262, 270, 250},
        {"a window smaller than the margins", 10, 200, {0, 0, 10, 40}, 8, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RowMenu menu;
        ASSERT_EQ(row_menu(request(c.width, c.height, c.row), menu), RowMenuState::Shown);
        EXPECT_EQ(menu.left, c.left);
        EXPECT_EQ(menu.top, c.top);
        EXPECT_EQ(menu.width, c.menu_width);
        EXPECT_GE(menu.left, 8);
    }
    // A shortcut's longer label widens the menu.
    auto with = request(1180, 760, {16, 200, 240, 40});
    with.has_shortcut = true;
    RowMenu menu;
    row_menu(with, menu);
    // The longer label has 27 characters: 27 × 7 + 65 = 254, just over the minimum of 250.
    EXPECT_EQ(menu.width, 254);
    EXPECT_EQ(menu.items[5].label, "Remove the desktop shortcut");
}

TEST(RowMenu, DeleteTakesTwoClicksAndNeverTheGamesOwnInstance) {
    struct Case {
        std::uint8_t kind;
        bool running, armed;
        bool enabled;
        const char* label;
    };
    // Arming changes only the label, so the first click can be confirmed in place. A delete that
    // is not allowed stays in the menu, disabled, which keeps the item count at seven.
    const Case cases[] = {
        {1, false, false, true, "Delete…"},
        {1, false, true, true, "Click again to delete"},
        {0, false, false, false, "Delete…"},
        {2, true, false, false, "Delete…"},
    };
    for (const auto& c : cases) {
        auto r = request(1180, 760, {16, 200, 240, 40});
        r.kind = c.kind;
        r.game_running = c.running;
        r.armed = c.armed;
        RowMenu menu;
        ASSERT_EQ(row_menu(r, menu), RowMenuState::Shown);
        ASSERT_EQ(menu.items.size(), 7U);
        const auto& del = menu.items.back();
        EXPECT_EQ(del.element_id, "row-menu-delete");
        EXPECT_EQ(del.enabled, c.enabled);
        EXPECT_TRUE(del.danger);
        EXPECT_EQ(del.label, c.label);
    }
    auto gone = request(1180, 760, {});
    // A missing kind means the menu's subject is gone, while a missing row only means its place is
    // not known yet.
    gone.kind.reset();
    RowMenu menu;
    EXPECT_EQ(row_menu(gone, menu), RowMenuState::Gone);
    auto unplaced = request(1180, 760, {});
    unplaced.row.reset();
    EXPECT_EQ(row_menu(unplaced, menu), RowMenuState::NotYet);
}

}  // namespace frame
