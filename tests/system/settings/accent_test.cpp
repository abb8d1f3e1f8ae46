/*
 * Checks how an accent is read from text, written back and turned into colours. Parsing gives
 * either a hue or a custom colour; setting_text and rgb are worked out from that value, and
 * accent_palette carries its hue into the accent shades of a scheme. The colour table goes through
 * parse as well, so a parsing fault can show up there too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "settings/accent.hpp"

using settings::Accent;

TEST(Accent, ParseAndSettingText) {
    struct Case {
        const char* text;
        const char* setting;  // nullptr: refused
    };
    // Case and surrounding space are ignored, Unicode space included. A hue is wrapped onto the
    // wheel, so -30 gives 330 and 720 gives 0. A value that equals a preset is written as the
    // preset's name: 212 and #2563eb both become blue.
    const Case cases[] = {
        {"Blue", "blue"},        {" pink\t", "pink"},   {"DEFAULT", "violet"},  {"purple", "violet"},
        {"violet", "violet"},    {"#6B4BFF", "violet"}, {"#2563eb", "blue"},    {"#0a0b0c", "#0a0b0c"},
        {"-30", "330"},          {"720", "0"},          {"359.5", "359.5"},     {"212", "blue"},
        {"12.5", "12.5"},        {"1e2", "100"},        {"#12345", nullptr},    {"#12345g", nullptr},
        {"#+12345", nullptr},    {"#1234567", nullptr}, {"nan", nullptr},       {"inf", nullptr},
        {"hello", nullptr},      {"", nullptr},         {"+-5", nullptr},       {"\u2003teal\u00a0", "teal"},
    };
    for (const auto& c : cases) {
        auto accent = Accent::parse(c.text);
        if (!c.setting) {
            EXPECT_FALSE(accent) << c.text;
            continue;
        }
        // ASSERT rather than EXPECT, because the next lines dereference the accent.
        ASSERT_TRUE(accent) << c.text;
        EXPECT_EQ(accent->setting_text(), c.setting) << c.text;
        // What is written must parse to an equal accent, or saving and loading would shift the
        // choice.
        EXPECT_EQ(Accent::parse(accent->setting_text()), accent) << c.text;
    }
}

// The names the command line offers and the swatches show: each is a colour of its own and reads back as itself.
TEST(Accent, EveryNameIsItsOwnColour) {
    std::vector<std::uint32_t> colours;
    for (const auto name : settings::accent_names) {
        const auto accent = Accent::parse(name);
        ASSERT_TRUE(accent) << name;
        EXPECT_EQ(accent->setting_text(), name);
        // The list holds the colours of the names before this one, so a count of 0 means that none
        // of them shares it.
        EXPECT_EQ(std::ranges::count(colours, accent->rgb()), 0) << name;
        colours.push_back(accent->rgb());
    }
}

// The names a refused accent is answered with: the default, then the presets' hues in order.
TEST(Accent, ThePresetTextsAreTheDefaultThenTheHuesInOrder) {
    EXPECT_EQ(settings::accent_preset_texts(),
              (std::vector<std::string>{"violet", "blue", "teal", "green", "amber", "red", "pink"}));
    const float hues[] = {212, 176, 140, 36, 356, 322};
    // Index 0 is violet, the default, which has no entry in hues; so hues[0], 212, is compared
    // with text 1, blue.
    for (std::size_t i = 0; i < std::size(hues); ++i)
        EXPECT_EQ((Accent{hues[i], std::nullopt}.setting_text()), settings::accent_preset_texts()[i + 1]) << hues[i];
}

TEST(Accent, CustomColourCarriesItsHue) {
    auto accent = Accent::from_rgb(0x00ff00);
    EXPECT_EQ(accent.custom, 0x00ff00u);
    ASSERT_TRUE(accent.hue);
    EXPECT_FLOAT_EQ(*accent.hue, 120.0F);
    // Grey has no hue of its own; it gets 0, and not an empty hue.
    EXPECT_EQ(Accent::from_rgb(0x808080).hue, 0.0F);
    // Red is the highest channel and blue is 128 of 255, so the hue is -60 * 128 / 255 = -30.12,
    // which wraps to 329.88.
    EXPECT_NEAR(*Accent::from_rgb(0xff0080).hue, 329.88F, 0.01F);
}

TEST(Accent, Colour) {
    struct Case {
        const char* text;
        std::uint32_t rgb;
    };
    // A plain hue keeps the lowest channel at 0x4b and the highest at 0xff, as violet 0x6b4bff
    // does. The presets blue and pink have colours outside that pattern.
    const Case cases[] = {
        {"violet", 0x6b4bff}, {"blue", 0x2563eb}, {"pink", 0xbe185d}, {"0", 0xff4b4b},
        {"120", 0x4bff4b},    {"240", 0x4b4bff}, {"#0a0b0c", 0x0a0b0c}, {"300", 0xff4bff},
    };
    for (const auto& c : cases) EXPECT_EQ(Accent::parse(c.text)->rgb(), c.rgb) << c.text;
    // Two whole turns too many: 966 comes back to 246.
    EXPECT_EQ(Accent::from_theme({246.0F + 720.0F, 0}), (Accent{246.0F, std::nullopt}));
    EXPECT_EQ(Accent::from_theme({-30.0F, 0}).setting_text(), "330");
    // Without a hue the theme's colour is taken, and it stays custom unless it is a preset's, as
    // 0x2563eb is below.
    EXPECT_EQ(Accent::from_theme({std::nullopt, 0x88c0d0}).custom, 0x88c0d0u);
    // A hue that is no number on the wheel leaves the default accent, not a NaN hue.
    EXPECT_EQ(Accent::from_theme({std::numeric_limits<float>::infinity(), 0}), Accent{});
    EXPECT_EQ(Accent::from_theme({std::numeric_limits<float>::quiet_NaN(), 0}), Accent{});
    EXPECT_EQ(Accent::from_theme({std::nullopt, 0x2563eb}), *Accent::parse("blue"));
}

colour::Scheme scheme_with(colour::Colour on_accent, bool dark) {
    colour::Scheme s;
    s.background = dark ? 0x0e0b26 : 0xe9e6f6;
    // One colour for each ground, so the contrast checks on them all measure against the same
    // value.
    s.surface = s.surface_raised = s.surface_sunken = s.field = s.background;
    s.accent_fill = 0x7656fa;
    s.accent_edge_top = 0x9f8bff;
    s.accent_edge_bottom = 0x4d38a3;
    s.accent_text = 0xa08cff;
    s.on_accent = on_accent;
    s.dark = dark;
    return s;
}

TEST(Accent, PaletteReHuesTheAccentShades) {
    const colour::Scheme light_text = scheme_with(0xffffff, true);
    // The default accent must give the scheme back unchanged in every member.
    EXPECT_EQ(settings::accent_palette(Accent{}, light_text), light_text);

    const Accent green{140.0F, std::nullopt};
    const colour::Scheme out = settings::accent_palette(green, light_text);
    // Text on the fill stays readable, and the fill only darkens under white text.
    EXPECT_GE(colour::contrast_ratio(out.accent_fill, 0xffffff), 4.5F);
    EXPECT_LE(colour::hsl_of(out.accent_fill).l, colour::hsl_of(light_text.accent_fill).l);
    // The hue is a fraction of a turn here, hence the 360; the 2 degrees leave room for rounding
    // to whole channel values.
    EXPECT_NEAR(colour::hsla_from_rgb(out.accent_fill).h * 360.0F, 140.0F, 2.0F);
    // Accent text is held to 3.2 on the grounds, less than the 4.5 asked of text on the fill.
    for (colour::Colour ground : {out.background, out.surface, out.field})
        EXPECT_GE(colour::contrast_ratio(out.accent_text, ground), 3.2F);
    // The edges are measured from the new fill and not from the old one: the top at least 0.08
    // lighter, the bottom at least 0.12 darker, with 0.01 allowed for rounding.
    const float lf = colour::hsl_of(out.accent_fill).l;
    EXPECT_GE(colour::hsl_of(out.accent_edge_top).l, lf + 0.08F - 0.01F);
    EXPECT_LE(colour::hsl_of(out.accent_edge_bottom).l, lf - 0.12F + 0.01F);
    EXPECT_EQ(out.text, light_text.text);

    // Dark text on the fill: the fill only lightens.
    const colour::Scheme dark_text = scheme_with(0x100a1f, true);
    const colour::Scheme lifted = settings::accent_palette(green, dark_text);
    EXPECT_GE(colour::hsl_of(lifted.accent_fill).l, colour::hsl_of(dark_text.accent_fill).l);
    EXPECT_GE(colour::contrast_ratio(lifted.accent_fill, 0x100a1f), 4.5F);

    // A custom colour re-hues to its own hue; it is not the fill itself.
    const Accent custom = Accent::from_rgb(0x00ff00);
    const colour::Scheme hued = settings::accent_palette(custom, light_text);
    EXPECT_NE(hued.accent_fill, 0x00ff00u);
    EXPECT_NEAR(colour::hsla_from_rgb(hued.accent_fill).h * 360.0F, 120.0F, 2.0F);
}
