/*
 * Sends clicks by id to ScreenshotsState and reads the result back from its button, picture mode
 * and selection.
 */
#include <gtest/gtest.h>

#include "screenshots_page/screenshots_page.hpp"

namespace {

TEST(ScreenshotsPage, PrivacyFlipsTheIconAndTheCacheModeAndTilesSelect) {
    screenshots_page::ScreenshotsState state;
    EXPECT_EQ(state.privacy_button().icon, "view");
    state.click("shots-privacy");
    EXPECT_EQ(state.privacy_button().icon, "view-off-slash");
    EXPECT_TRUE(state.privacy_button().active);
    EXPECT_EQ(state.picture_mode(), 1u);
    state.click("shots-privacy");
    EXPECT_EQ(state.privacy_button().icon, "view");
    EXPECT_EQ(state.picture_mode(), 0u);
    EXPECT_EQ(state.tile(2, false, false).id, "screenshot-2");
    // The number in the id is the tile's index, so this click selects 2.
    state.click("screenshot-2");
    EXPECT_EQ(state.selected, 2u);
}

}  // namespace
