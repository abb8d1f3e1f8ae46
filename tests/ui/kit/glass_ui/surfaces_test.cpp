// The look's surface helpers: the side list's width from its labels, its
// panel, the focus outline and what a screenshot tile asks for and shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "glass_ui/glass_ui.hpp"
#include "glass_ui/surfaces.hpp"

namespace {

using namespace glass_ui;

TEST(Surfaces, WidestLabelIsRoundedUpPlusTheRowsRoom) {
    // 7.25 px per character, as a stand-in text system
    const auto shaped = [](std::string_view s) { return 7.25 * static_cast<double>(s.size()); };
    struct Case {
        std::vector<std::string_view> labels;
        float width;
    };
    const Case cases[] = {
        {{}, 65},
        {{"W", ""}, 8 + 65},  // 7.25 rounds up
        {{"Home", "Library", "Mods"}, 51 + 65},  // 50.75
        {{"abcd"}, 29 + 65},  // whole widths stay
    };
    for (const auto& c : cases) EXPECT_EQ(widest_label_width(c.labels, shaped), c.width) << c.labels.size();
}

TEST(Surfaces, SidePanelAlphasAreRoundedIntoBytes) {
    // The values are fill colour and alpha, then edge colour and alpha. 0.5 × 255 = 127.5 rounds
    // to 128, and 1.7 is held at 255.
    const auto surface = side_panel_surface({0x102030, 0.5f, 0xffffff, 1.7f});
    EXPECT_EQ(surface.fill, (Paint{0x102030, 128}));
    EXPECT_EQ(surface.right_edge, (Paint{0xffffff, 255}));
    EXPECT_EQ(surface.right_edge_width, 1);
    EXPECT_EQ(side_panel_surface({0, -0.2f, 0, std::nanf("")}).fill.alpha, 0);
    // A NaN alpha becomes 0, as does the negative one above.
    EXPECT_EQ(side_panel_surface({0, 0, 0, std::nanf("")}).right_edge.alpha, 0);
}

TEST(Surfaces, AccentOutlineFollowsTheLookCopy) {
    // There is no fixture here, so the test saves and restores the look itself. The check in
    // between is an EXPECT, which lets the restore run even when it fails; an ASSERT would return
    // first.
    const LookState saved = look_state();
    colour::GlassLook look = colour::accent_surface();
    look.accent_fg = 0x123456;
    look_state().look = look;
    EXPECT_EQ(accent_outline(12), (AccentOutline{12, 2, 0x123456}));
    look_state() = saved;
}

TEST(Surfaces, AScreenshotTileAsksForItsFormAndShowsAFaintBlockUntilDecoded) {
    struct Case {
        bool privacy;
        float scale;
        std::uint32_t mode, size;
    };
    const Case cases[] = {
        {false, 1, 0, 512}, {false, 1.5f, 0, 768}, {false, 2, 0, 768}, {false, 0.5f, 0, 512}, {true, 2, 1, 0},
    };
    // The loader notes what it was asked for. An ordinary tile asks in mode 0 for the thumbnail
    // size of its scale; a private one asks in mode 1 with size 0, even at scale 2.
    for (const auto& c : cases) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
        const auto tile = screenshot_tile("shot.png", c.privacy, c.scale, [&](const auto& path, auto mode, auto size) {
            EXPECT_EQ(path, "shot.png");
            asked.emplace_back(mode, size);
            // False stands for a picture that is not ready, so the tile has to fall back to its
            // placeholder.
            return false;
        });
        // Comparing the whole list also proves that the loader is asked exactly once per tile.
        EXPECT_EQ(asked, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{c.mode, c.size}})) << c.scale;
        EXPECT_FALSE(tile.has_picture);
        EXPECT_EQ(tile.radius, 12);
        EXPECT_FLOAT_EQ(tile.placeholder.a, ink(0.05f).a);
    }
    EXPECT_TRUE(screenshot_tile("a.png", false, 1, [](auto&&...) { return true; }).has_picture);
}

}  // namespace
