#include <gtest/gtest.h>

#include <cmath>

#include "colour/colour.hpp"

using namespace colour;

TEST(Colour, OklabEndsAndRoundTrips) {
    const Oklab white_lab = rgb_to_oklab(white);
    EXPECT_NEAR(white_lab.l, 1.0F, 1e-5F);
    EXPECT_NEAR(white_lab.a, 0.0F, 1e-6F);
    EXPECT_NEAR(white_lab.b, 0.0F, 1e-6F);
    EXPECT_EQ(oklab_to_rgb(white_lab), white);
    EXPECT_EQ(rgb_to_oklab(black).l, 0.0F);
    // Every channel value survives the trip there and back, give or take one step.
    for (Colour c : {0x6b4bffU, 0x0e0b26U, 0x2563ebU, 0xff0000U, 0x00ff00U, 0x0000ffU, 0x808080U}) {
        const Colour back = oklab_to_rgb(rgb_to_oklab(c));
        for (int shift : {0, 8, 16})
            EXPECT_LE(std::abs(int((back >> shift) & 0xff) - int((c >> shift) & 0xff)), 1) << std::hex << c;
        EXPECT_EQ(mix_oklab(c, 0x14111d, 1.0F), back);
    }
    // Far outside the gamut, clipped per channel instead of wrapping.
    EXPECT_EQ(oklab_to_rgb({2.0F, 0, 0}), white);
    EXPECT_EQ(oklab_to_rgb({-1.0F, 0, 0}), black);
}

TEST(Colour, ContrastAndLuminance) {
    EXPECT_FLOAT_EQ(contrast_ratio(black, white), 21.0F);
    EXPECT_FLOAT_EQ(contrast_ratio(white, black), 21.0F);
    EXPECT_FLOAT_EQ(contrast_ratio(0x6b4bff, 0x6b4bff), 1.0F);
    // WCAG's own threshold (0.03928): channel 10 is 10/255 = 0.0392 → linear, 11 is past it.
    EXPECT_FLOAT_EQ(relative_luminance(0x0a0000), 0.2126F * (10.0F / 255.0F) / 12.92F);
    EXPECT_NEAR(relative_luminance(0x0b0000), 0.2126F * std::pow((11.0F / 255.0F + 0.055F) / 1.055F, 2.4F), 1e-7F);
    EXPECT_EQ(mix_rgb(white, 0.25F, black), 0x404040U);  // 63.75 rounds up
}

TEST(Colour, AccentShades) {
    const GlassLook violet = derive_accent_shade(0x6b4bff, 0.06F, 24.0F);
    EXPECT_EQ(violet.on_accent, white);
    EXPECT_FLOAT_EQ(violet.tint_alpha, 0.2668F);
    EXPECT_EQ(violet.strength, 0.06F);
    EXPECT_EQ(violet.blur, 24.0F);
    EXPECT_EQ(violet.accent, 0x6b4bffU);
    EXPECT_EQ(accent_surface(), violet);
    EXPECT_EQ(derive_accent_shade(0xffff00, 0.06F, 24.0F).on_accent, 0x100a1fU);

    const GlassLook none = derive_accent_shade(0x2563eb, 0.0F, 0.0F);
    EXPECT_EQ(none.tint, none.accent_deep);
    EXPECT_FLOAT_EQ(none.tint_alpha, 0.22F);
    const GlassLook full = derive_accent_shade(0x2563eb, 1.0F, 0.0F);
    EXPECT_EQ(full.tint, white);
    EXPECT_FLOAT_EQ(full.tint_alpha, 1.0F);

    GlassLook nan = violet;
    nan.blur = std::nanf("");
    EXPECT_NE(nan, nan);
}

// The text ink on an accent reads at 4.5:1 wherever the accent is: white on
// dark accents, the dark ink on light ones, black in the narrow middle band
// where neither of those two reads.
TEST(Colour, AccentInkReads) {
    struct Case {
        Colour accent, ink;
    };
    const Case cases[] = {{0x6b4bff, white}, {0xffff00, 0x100a1f}, {0xff4b4b, 0x100a1f},
                          {0x0f766e, white}, {0x767676, white},    {0x777777, black}, {0x7b7b7b, 0x100a1f}};
    for (const auto& c : cases) {
        const Colour ink = derive_accent_shade(c.accent, 0.06F, 24.0F).on_accent;
        EXPECT_EQ(ink, c.ink) << std::hex << c.accent;
        EXPECT_GE(contrast_ratio(c.accent, ink), 4.5F) << std::hex << c.accent;
    }
    // A preferred ink that reads is kept.
    EXPECT_EQ(readable_ink(0x88c0d0, 0x2e3440), 0x2e3440U);
}

TEST(Colour, SchemeTakesTheDarkFlagsForms) {
    ColourSet set;
    set.background = 0x646464;  // 100 per channel
    set.chrome = 0xc8c8c8;      // 200
    set.panel_tint = 0xfafafa;
    set.edge = 0x000000;
    set.accent = 0xfa7656;
    set.dark = true;
    const Scheme dark = derive_scheme(set);
    EXPECT_EQ(dark.field, 0x8c8c8cU);                // 200 × 0.7
    EXPECT_EQ(dark.control_edge_bottom, 0x373737U);  // 100 × 0.55
    EXPECT_EQ(dark.border, 0x282828U);               // 100 × 0.4
    EXPECT_EQ(dark.accent_edge_top, 0xfb947bU);      // 0.78 c + 56.1
    EXPECT_EQ(dark.accent_edge_bottom, 0xa34d38U);   // 250 × 0.65 is 162.5 in float: rounds up
    set.dark = false;
    const Scheme light = derive_scheme(set);
    EXPECT_EQ(light.field, 0xebebebU);                // 200 toward 250 by 0.7
    EXPECT_EQ(light.control_edge_bottom, 0x525252U);  // 100 toward 0 by 0.18
    EXPECT_EQ(light.border, 0x484848U);
    EXPECT_FALSE(light.dark);
}

// The timing function checked against Newton's method in double precision.
double reference_bezier(double x1, double y1, double x2, double y2, double x) {
    double m = x;
    for (int i = 0; i < 50; ++i) {
        const double u = 1 - m;
        const double bx = 3 * u * u * m * x1 + 3 * u * m * m * x2 + m * m * m - x;
        const double d = 3 * u * u * x1 + 6 * u * m * (x2 - x1) + 3 * m * m * (1 - x2);
        m -= bx / d;
    }
    const double u = 1 - m;
    return 3 * u * u * m * y1 + 3 * u * m * m * y2 + m * m * m;
}

TEST(Colour, Easing) {
    const CubicBezier ease{0.25F, 0.1F, 0.25F, 1.0F};
    for (float x : {0.1F, 0.25F, 0.5F, 0.9F})
        EXPECT_NEAR(cubic_bezier_ease(ease, x), reference_bezier(0.25, 0.1, 0.25, 1.0, x), 1e-5) << x;
    // An overshooting curve still ends exactly at both ends.
    const CubicBezier pop{0.34F, 1.56F, 0.64F, 1.0F};
    for (float x : {-1.0F, 0.0F}) EXPECT_EQ(cubic_bezier_ease(pop, x), 0.0F);
    for (float x : {1.0F, 7.0F}) EXPECT_EQ(cubic_bezier_ease(pop, x), 1.0F);
    EXPECT_GT(cubic_bezier_ease(pop, 0.6F), 1.0F);
    EXPECT_EQ(ease_out_cubic(-2.0F), 0.0F);
    EXPECT_EQ(ease_out_cubic(0.5F), 0.875F);
    EXPECT_EQ(ease_out_cubic(3.0F), 1.0F);
}

TEST(Colour, HslaForms) {
    const Hsla red = hsla_from_rgb(0xff0000);
    EXPECT_EQ(red, (Hsla{0, 1, 0.5F, 1}));
    EXPECT_NEAR(hsla_from_rgb(0x0000ff).h, 2.0F / 3.0F, 1e-6F);
    EXPECT_NEAR(hsla_from_rgb(0xff00ff).h, 5.0F / 6.0F, 1e-6F);  // red's branch, negative plus 6
    EXPECT_EQ(hsla_from_rgb(white).s, 0.0F);
    for (Colour c : {0x7656faU, 0x0e0b26U, 0x4d38a3U, 0xe9e6f6U}) EXPECT_EQ(rgb_from_hsla(hsla_from_rgb(c)), c);
    EXPECT_EQ(red.faded(3.0F).a, 1.0F);
    EXPECT_EQ(alpha_byte(red.faded(0.5F)), 128);
}
