// The home page's tab area glass as the window paints it: a folder only while
// the row of tabs leaves 36 px beside it and 40 px below it; and the floating
// toast, in the four looks.
#include <gtest/gtest.h>

#include "appearance/appearance.hpp"
#include "gallery_support.hpp"

namespace {

// The section's row of tabs is 124 × 40; its folders sit at these left edges, 24 px down.
constexpr int fits_x = 24, narrow_x = 224, short_x = 424, top = 24, tabs_w = 124, tabs_h = 40;

TEST(TabFolderGallery, TheFolderNeedsRoomBesideAndBelowTheTabsAndTheToastFloats) {
    for (const char* look : gallery::looks) {
        SCOPED_TRACE(look);
        const bool glass = std::string_view(look).ends_with("glass");
        const auto shown = gallery::show("tab-folder", look);
        ASSERT_EQ(shown.exit_code, 0) << shown.err;

        EXPECT_EQ(shown.element("folder-fits-glass").visible, glass);
        if (glass) {
            EXPECT_EQ(shown.elements.count("folder-fits-folder"), 1U);
            EXPECT_EQ(shown.elements.count("folder-narrow-surface"), 1U);
            EXPECT_EQ(shown.elements.count("folder-short-surface"), 1U);
        }
        const auto& strip = shown.element("home-tabs-strip");
        EXPECT_EQ(strip.width, tabs_w);
        EXPECT_EQ(strip.height, tabs_h);

        // The floating toast: 16 px from the left, right and bottom edges.
        const auto& toast = shown.element("toast-floating");
        EXPECT_TRUE(toast.visible);
        EXPECT_EQ(toast.x, 16);
        EXPECT_EQ(toast.width, 640 - 32);
        EXPECT_EQ(toast.y + toast.height, 320 - 16);
        EXPECT_TRUE(shown.element("toast-floating-text").visible);
    }
}

TEST(TabFolderGallery, GlassFillsTheFolderAndLeavesItsCornersClear) {
    // Under performance a glass surface is the look's opaque tint, so each
    // pixel is either the tint or the ground.
    const auto shown = gallery::show("tab-folder", "dark-glass", {{"TORVANE_TEST_GALLERY_PERFORMANCE", "on"}});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    settings::Settings dark;
    dark.appearance = shared_enums::Appearance::Dark;
    const auto tint = appearance::compute_palette(dark, appearance::WindowAppearance::Dark, std::nullopt).look.tint;
    const auto ground = shown.pixel(4, 4);
    ASSERT_NE(tint, ground);

    struct Sample {
        const char* what;
        int x, y;
        bool glass;
    };
    const Sample samples[] = {
        {"the tab", fits_x + 60, top + 20, true},
        {"the body", fits_x + 80, top + 60, true},
        {"beside the tab", fits_x + tabs_w + 25, top + 8, false},
        {"the tab's rounded top-left corner", fits_x + 2, top + 2, false},
        {"the body's square top-left corner", fits_x + 1, top + tabs_h + 1, true},
        {"the concave corner's glass", fits_x + tabs_w + 2, top + tabs_h - 2, true},
        {"inside the concave corner's circle", fits_x + tabs_w + 13, top + tabs_h - 13, false},
        {"the narrow one beside its tabs", narrow_x + tabs_w + 25, top + 8, true},
        {"the narrow one's rounded corner", narrow_x + 2, top + 2, false},
        {"the short one beside its tabs", short_x + tabs_w + 25, top + 8, true},
    };
    for (const auto& s : samples) EXPECT_EQ(shown.pixel(s.x, s.y), s.glass ? tint : ground) << s.what;
}

TEST(TabFolderGallery, TheConcaveCornerIsTheFrostedShape) {
    // Frosted, the corner's square shows glass outside its circle and the
    // ground inside it, like the space beside the tab.
    const auto shown = gallery::show("tab-folder", "light-glass");
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const auto beside = shown.pixel(fits_x + tabs_w + 25, top + 8);
    EXPECT_EQ(shown.pixel(fits_x + tabs_w + 13, top + tabs_h - 13), beside);
    EXPECT_NE(shown.pixel(fits_x + tabs_w + 2, top + tabs_h - 2), beside);
    EXPECT_EQ(shown.pixel(fits_x + tabs_w + 2, top + tabs_h - 2), shown.pixel(fits_x + tabs_w - 2, top + tabs_h - 2));
}

}  // namespace
