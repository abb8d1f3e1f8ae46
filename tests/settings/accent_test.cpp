/*
 * Checks that accent settings in their many spellings parse to one accent with one written form,
 * and that a custom colour gets the right hue.
 */
#include <gtest/gtest.h>

#include "settings/accent.hpp"

using settings::Accent;

TEST(Accent, ParseAndSettingText) {
    struct Case {
        const char* text;
        const char* setting;  // nullptr: refused
    };
    // Hues wrap round the circle: -30 + 360 = 330, and 720 - 2 * 360 = 0. A colour or hue that
    // matches a named accent is written as its name, as with "#2563eb" and "212".
    const Case cases[] = {
        {"Blue", "blue"},        {" pink\t", "pink"},   {"DEFAULT", "violet"},  {"purple", "violet"},
        {"violet", "violet"},    {"#6B4BFF", "violet"}, {"#2563eb", "blue"},    {"#0a0b0c", "#0a0b0c"},
        {"-30", "330"},          {"720", "0"},          {"359.5", "359.5"},     {"212", "blue"},
        {"12.5", "12.5"},        {"1e2", "100"},        {"#12345", nullptr},    {"#12345g", nullptr},
        {"#+12345", nullptr},    {"#1234567", nullptr}, {"nan", nullptr},       {"inf", nullptr},
        {"hello", nullptr},      {"", nullptr},         {"+-5", nullptr},
    };
    for (const auto& c : cases) {
        auto accent = Accent::parse(c.text);
        if (!c.setting) {
            EXPECT_FALSE(accent) << c.text;
            continue;
        }
        ASSERT_TRUE(accent) << c.text;
        EXPECT_EQ(accent->setting_text(), c.setting) << c.text;
        EXPECT_EQ(Accent::parse(accent->setting_text()), accent) << c.text;
    }
}

TEST(Accent, CustomColourCarriesItsHue) {
    auto accent = Accent::from_rgb(0x00ff00);
    EXPECT_EQ(accent.custom, 0x00ff00u);
    ASSERT_TRUE(accent.hue);
    EXPECT_FLOAT_EQ(*accent.hue, 120.0F);
    // Grey has no direction on the colour circle, yet its hue is 0 and not absent.
    EXPECT_EQ(Accent::from_rgb(0x808080).hue, 0.0F);
    // Red is the largest channel: 60 * (0 - 128) / 255 = -30.12, and adding 360 gives 329.88.
    EXPECT_NEAR(*Accent::from_rgb(0xff0080).hue, 329.88F, 0.01F);
}
