// The glass surfaces as the window paints them, in the looks and settings
// that change what a panel is.
#include <gtest/gtest.h>

#include <cmath>

#include "appearance/appearance.hpp"
#include "gallery_support.hpp"

namespace {

std::uint32_t centre(const gallery::Shown& shown, const std::string& id) {
    const auto& e = shown.element(id);
    return shown.pixel(static_cast<int>(e.x + e.width / 2), static_cast<int>(e.y + e.height / 2));
}

int channel(std::uint32_t c, int shift) {
    return static_cast<int>(c >> shift & 0xff);
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 1) {
    for (int shift : {16, 8, 0})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
    return true;
}

colour::Colour tint_of(shared_enums::Appearance appearance) {
    settings::Settings chosen;
    chosen.appearance = appearance;
    return appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt).look.tint;
}

TEST(GlassGallery, UnderPerformanceAPanelIsTheOpaqueTintInBothLooks) {
    struct Case {
        const char* look;
        shared_enums::Appearance appearance;
    };
    for (const auto& c : {Case{"dark-glass", shared_enums::Appearance::Dark},
                          Case{"light-glass", shared_enums::Appearance::Light}}) {
        const auto shown = gallery::show("glass", c.look, {{"TORVANE_TEST_GALLERY_PERFORMANCE", "on"}});
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        const auto tint = tint_of(c.appearance);
        EXPECT_EQ(centre(shown, "glass-regular"), tint) << c.look;
        EXPECT_EQ(centre(shown, "glass-strong"), tint) << c.look;
    }
}

TEST(GlassGallery, DarkPanelsShowTheStillOnlyOnceThereIsOne) {
    const auto bare = gallery::show("glass", "dark-glass", {{"TORVANE_TEST_GALLERY_STILL", "none"}});
    ASSERT_EQ(bare.exit_code, 0) << bare.err;
    const std::uint32_t background = bare.pixel(2, 2);
    EXPECT_EQ(centre(bare, "glass-regular"), background);
    EXPECT_EQ(centre(bare, "glass-strong"), background);
    // the dialog's washes still show over the bare layer
    EXPECT_NE(centre(bare, "glass-dialog"), background);

    const auto frosted = gallery::show("glass", "dark-glass");
    ASSERT_EQ(frosted.exit_code, 0) << frosted.err;
    const auto regular = centre(frosted, "glass-regular");
    const auto strong = centre(frosted, "glass-strong");
    EXPECT_NE(regular, background);
    // the strong kind reads the softer, dimmer still
    EXPECT_LT(channel(strong, 16) + channel(strong, 8) + channel(strong, 0),
              channel(regular, 16) + channel(regular, 8) + channel(regular, 0));
    // a panel's rounded corner shows the ground, not the glass
    const auto& panel = frosted.element("glass-regular");
    EXPECT_EQ(frosted.pixel(static_cast<int>(panel.x), static_cast<int>(panel.y)), background);

    // The shadowed card darkens the ground just below it and not far away.
    const auto& card = frosted.element("glass-card");
    EXPECT_GT(card.height, 80);
    const int below = static_cast<int>(card.y + card.height + 6);
    const int middle = static_cast<int>(card.x + card.width / 2);
    const auto shade = frosted.pixel(middle, below);
    const auto ground = frosted.pixel(middle, static_cast<int>(card.y + card.height + 60));
    EXPECT_LT(channel(shade, 0), channel(ground, 0));
    EXPECT_EQ(frosted.element("glass-card-body").width, card.width - 12);
    EXPECT_EQ(frosted.element("glass-card-body").x, card.x + 6);

    // The focus ring: 2 px of the look's accent_fg along the input's edge.
    const auto& input = frosted.element("focused-input");
    settings::Settings dark;
    const auto accent_fg = appearance::compute_palette(dark, appearance::WindowAppearance::Dark, std::nullopt).look.accent_fg;
    const int ix = static_cast<int>(input.x + input.width / 2), iy = static_cast<int>(input.y);
    EXPECT_EQ(frosted.pixel(ix, iy), accent_fg);
    EXPECT_EQ(frosted.pixel(ix, iy + 1), accent_fg);
    EXPECT_EQ(frosted.pixel(ix, iy + 2), background);

    // The side list's width: the shaped letter rounded up, plus 65.
    EXPECT_EQ(frosted.element("label-width").width, std::ceil(frosted.element("label-w").width) + 65);
}

TEST(GlassGallery, LightPanelsAreTranslucentWhiteAndDialogsGetNoDarkWash) {
    const auto shown = gallery::show("glass", "light-glass");
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const std::uint32_t background = shown.pixel(2, 2);
    auto over = [&](int alpha) {
        std::uint32_t c = 0;
        for (int shift : {16, 8, 0}) {
            const int b = channel(background, shift);
            c |= static_cast<std::uint32_t>(std::lround(b + (255 - b) * alpha / 255.0)) << shift;
        }
        return c;
    };
    EXPECT_TRUE(near(centre(shown, "glass-regular"), over(0xD6))) << std::hex << centre(shown, "glass-regular");
    EXPECT_TRUE(near(centre(shown, "glass-strong"), over(0xF0))) << std::hex << centre(shown, "glass-strong");
    // The concave corner piece: solid glass away from its cut corner, clear inside the cut.
    const auto& corner = shown.element("glass-corner");
    const int cx = static_cast<int>(corner.x), cy = static_cast<int>(corner.y);
    EXPECT_TRUE(near(shown.pixel(cx + 1, cy + 1), over(0xD6), 2)) << std::hex << shown.pixel(cx + 1, cy + 1);
    EXPECT_EQ(shown.pixel(cx + 15, cy + 15), background);
    // no scrim: only ink at 0.06 over the regular glass, so the dialog stays light
    const auto dialog = centre(shown, "glass-dialog");
    EXPECT_GT(channel(dialog, 16), 200) << std::hex << dialog;
}

}  // namespace
