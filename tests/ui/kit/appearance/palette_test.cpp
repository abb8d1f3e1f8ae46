/*
 * Checks how settings, window appearance, theme and accent turn into the colours the interface
 * draws with. `flat_palette` builds straight from a colour set, `resolve_appearance` chooses dark
 * or light from its arguments, and `compute_palette` starts from whole settings and applies the
 * theme as well. The earlier tests pin exact colours, while the last two mainly sweep looks and
 * accents and check contrast, hue and fill. One check sets an environment variable; elsewhere the
 * override is passed as an argument, so the surroundings do not sway the result.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "appearance/appearance.hpp"
#include "themes/themes.hpp"
#include "support/scoped.hpp"

using appearance::Palette;
using appearance::WindowAppearance;
using colour::hsla_from_rgb;
using shared_enums::Appearance;

namespace {

// Fields not set here keep their defaults, so a test changes just what it is about. Without a
// theme the default look is used, which is the glass one.
settings::Settings with(Appearance look, std::optional<std::string> theme = std::nullopt) {
    settings::Settings s;
    s.appearance = look;
    s.theme = std::move(theme);
    return s;
}

}  // namespace

TEST(Palette, FlatDarkSet) {
    const Palette p = appearance::flat_palette(appearance::dark_set(), settings::Accent{});
    EXPECT_EQ(p.background, hsla_from_rgb(0x0e0b26));
    EXPECT_EQ(p.accent_fill, hsla_from_rgb(0x7656fa));
    EXPECT_EQ(p.accent_edge_bottom, hsla_from_rgb(0x4d38a3));
    EXPECT_EQ(p.card, p.surface_sunken);
    EXPECT_EQ(p.control, p.surface_raised);
    EXPECT_TRUE(p.dark);
    EXPECT_FALSE(p.glass);
}

// An override of exactly "dark" or "light" wins, then an explicit setting, and the window decides
// when the setting is System. The rows are built so that the wrong source gives the wrong answer:
// "Dark" is not a valid override, and with a Light setting in a Dark window the result must still
// be light.
TEST(Palette, AppearanceChoice) {
    struct Case {
        std::optional<std::string_view> override_text;
        Appearance setting;
        WindowAppearance window;
        bool dark;
    };
    const Case cases[] = {
        {"Dark", Appearance::Light, WindowAppearance::Dark, false},
        {"dark", Appearance::Light, WindowAppearance::Light, true},
        {"light", Appearance::Dark, WindowAppearance::Dark, false},
        {" light", Appearance::Dark, WindowAppearance::Light, true},
        {std::nullopt, Appearance::System, WindowAppearance::VibrantDark, true},
        {std::nullopt, Appearance::System, WindowAppearance::VibrantLight, false},
        {std::nullopt, Appearance::System, WindowAppearance::Dark, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appearance::resolve_appearance(c.setting, {}, c.window, c.override_text).dark, c.dark)
            << c.override_text.value_or("(unset)");

    // Called without a third argument, `compute_palette` takes the override from the environment:
    // both the setting and the window say dark here, yet the palette is light.
    support::ScopedEnv env{{"TORVANE_LAUNCHER_APPEARANCE", "light"}};
    EXPECT_FALSE(appearance::compute_palette(with(Appearance::Dark), WindowAppearance::Dark).dark);
}

TEST(Palette, LightGlassLookOfTheDefaultAccent) {
    const Palette p = appearance::resolve_appearance(Appearance::Light, {}, WindowAppearance::Light, std::nullopt);
    EXPECT_TRUE(p.glass);
    EXPECT_EQ(p.accent_fill, hsla_from_rgb(0x6b4bff));
    EXPECT_EQ(p.look.on_accent, 0xffffffU);
    // The tint follows the formula spelled out in GlassAndBlurFromTheSettings: 0.06 + 0.22 × 0.94
    // = 0.2668, which corresponds to a strength of 0.06.
    EXPECT_FLOAT_EQ(p.look.tint_alpha, 0.2668F);
    EXPECT_EQ(p.look.accent_fg, p.look.accent);
    EXPECT_EQ(p.text, hsla_from_rgb(0x100a1f));
    EXPECT_EQ(p.surface, hsla_from_rgb(0x100a1f, 0.06F));
    EXPECT_EQ(p.border.a, 0.0F);
    // The flat palette's own background, sunken surface and chrome stay.
    EXPECT_EQ(p.background, hsla_from_rgb(0xe9e6f6));
    EXPECT_EQ(p.chrome, hsla_from_rgb(0xe1ddf1));
    const Palette dark = appearance::resolve_appearance(Appearance::Dark, {}, WindowAppearance::Light, std::nullopt);
    EXPECT_EQ(dark.text, (colour::Hsla{0, 0, 1, 1}));
    // In the light look the accent itself serves as foreground; in the dark look a separate shade
    // does, and the accent text must use that shade.
    EXPECT_NE(dark.look.accent_fg, dark.look.accent);
    EXPECT_EQ(dark.accent_text, hsla_from_rgb(dark.look.accent_fg));
}

TEST(Palette, GlassAndBlurFromTheSettings) {
    settings::Settings s = with(Appearance::Dark);
    s.glass = 30;
    s.blur = 100;
    const Palette p = appearance::compute_palette(s, WindowAppearance::Dark, std::nullopt);
    EXPECT_FLOAT_EQ(p.look.strength, 0.16F);
    EXPECT_FLOAT_EQ(p.look.blur, 48.0F);
    // The tint adds 22% of what the strength leaves over: 0.16 + 0.22 × 0.84 = 0.3448.
    EXPECT_FLOAT_EQ(p.look.tint_alpha, 0.16F + 0.22F * 0.84F);
}

TEST(Palette, Themes) {
    const Palette base = appearance::compute_palette(with(Appearance::Dark), WindowAppearance::Dark, std::nullopt);

    // This theme brings a sky and nothing else, so the palette stays glass.
    Palette sky_only = appearance::compute_palette(with(Appearance::Dark, "first_light"), WindowAppearance::Dark,
                                                   std::nullopt);
    EXPECT_TRUE(sky_only.glass);
    EXPECT_EQ(sky_only.colours.sky[0], 0x0b1030U);
    // Putting the default sky back makes the whole palettes comparable: if the theme had touched
    // another field, the equality below would fail.
    sky_only.colours.sky = base.colours.sky;
    EXPECT_EQ(sky_only, base);

    // A full theme turns glass off even though a glass amount is set, but that amount still
    // reaches `look.strength`. The window is Dark in both rounds, so the light round also shows
    // that the setting decides.
    for (Appearance look : {Appearance::Dark, Appearance::Light}) {
        settings::Settings s = with(look, "nord");
        s.glass = 10;
        const Palette nord = appearance::compute_palette(s, WindowAppearance::Dark, std::nullopt);
        EXPECT_FALSE(nord.glass);
        EXPECT_EQ(nord.dark, look == Appearance::Dark);
        EXPECT_EQ(nord.background, hsla_from_rgb(look == Appearance::Dark ? 0x2e3440 : 0xeceff4));
        EXPECT_FLOAT_EQ(nord.look.strength, 0.1F);
        if (!nord.dark) {
            EXPECT_EQ(nord.look.accent_fg, nord.look.accent);
        }
    }
    // Ids match exactly; an unknown one shows the default look.
    for (const char* id : {"Nord", "first-light", "gone"})
        EXPECT_EQ(appearance::compute_palette(with(Appearance::Dark, id), WindowAppearance::Dark, std::nullopt), base)
            << id;
}

namespace {

// Degrees apart on the colour wheel.
float hue_distance(colour::Colour a, colour::Colour b) {
    // `h` runs from 0 to 1, hence the factor 360. The shorter way round counts: hues of 350 and 10
    // degrees differ by 340, and min(340, 20) gives 20.
    const float d = std::fabs(colour::hsla_from_rgb(a).h - colour::hsla_from_rgb(b).h) * 360.0F;
    return std::min(d, 360.0F - d);
}

}  // namespace

// A primary button's text reads on its fill at 4.5:1 or better in every look,
// theme and accent, the fill keeping the accent's hue.
TEST(Palette, PrimaryTextReadsOnItsFill) {
    // The empty entry stands for no theme, so the default glass look goes through the same sweep
    // as the themes.
    std::vector<std::optional<std::string>> themes{std::nullopt};
    for (const auto& theme : themes::all_themes()) themes.emplace_back(std::string(theme.id));
    std::vector<std::string> accents{"violet", "blue", "teal", "green", "amber", "red", "pink",
                                     "0",      "30",   "60",   "120",   "180",   "240", "285", "300",
                                     "#ffff00", "#777777", "#ffffff", "#000000"};
    // The accents the themes bring.
    for (const auto& theme : themes::all_themes())
        accents.push_back(settings::Accent::from_theme(theme.accent).setting_text());
    for (const auto& theme : themes)
        for (Appearance look : {Appearance::Dark, Appearance::Light})
            for (const auto& text : accents) {
                settings::Settings s = with(look, theme);
                s.accent = *settings::Accent::parse(text);
                const Palette p = appearance::compute_palette(s, WindowAppearance::Dark, std::nullopt);
                // Fill and ink are turned into whole colour bytes before they are measured, so the
                // ratio and the hue include the rounding.
                const colour::Colour fill = colour::rgb_from_hsla(p.accent_fill);
                const colour::Colour on = colour::rgb_from_hsla(p.on_accent);
                SCOPED_TRACE(fmt::format("{} {} {}: #{:06x} on #{:06x}", theme.value_or("glass"),
                                         look == Appearance::Dark ? "dark" : "light", text, on, fill));
                EXPECT_GE(colour::contrast_ratio(fill, on), 4.5F);
                // The hue the look started from: the glass look's accent, the chosen
                // hue a flat theme takes, or else the theme's own accent.
                const colour::Colour base = p.glass              ? p.look.accent
                                            : s.accent.hue       ? colour::from_hsl(*s.accent.hue, 1, 0.5F)
                                                                 : p.colours.accent;
                // A grey has no meaningful hue, so near-grey bases skip the hue check: #777777 has
                // saturation 0. They still have to pass the contrast check above.
                if (colour::hsla_from_rgb(base).s > 0.05F) {
                    // Two degrees are allowed because rounding to bytes can shift a hue slightly.
                    EXPECT_LE(hue_distance(fill, base), 2.0F);
                }
            }
}

// The accent drawn on primary buttons and switch tracks is the one the player
// chose: the glass look fills with the accent's own colour and the flat look
// with its re-hued scheme fill; the label's ink, not the fill, gives way.
TEST(Palette, AccentFillIsTheChosenColour) {
    for (Appearance look : {Appearance::Dark, Appearance::Light})
        for (const char* text : {"0", "red", "amber", "60", "#ff4b4b", "#777777", "#ffffff", "violet"}) {
            settings::Settings s = with(look);
            s.accent = *settings::Accent::parse(text);
            SCOPED_TRACE(fmt::format("{} {}", look == Appearance::Dark ? "dark" : "light", text));
            const Palette glass = appearance::compute_palette(s, WindowAppearance::Dark, std::nullopt);
            EXPECT_EQ(glass.accent_fill, hsla_from_rgb(s.accent.rgb()));
            // Contrast is measured against the chosen colour itself, so a pale accent such as
            // #ffffff needs a dark label and cannot pass by having its fill darkened.
            EXPECT_GE(colour::contrast_ratio(s.accent.rgb(), colour::rgb_from_hsla(glass.on_accent)), 4.5F);
            EXPECT_EQ(glass.on_accent_text, glass.on_accent);

            const colour::ColourSet& set = look == Appearance::Dark ? appearance::dark_set() : appearance::light_set();
            // Built directly from the colour set, because `compute_palette` without a theme
            // returns the glass look.
            const Palette flat = appearance::flat_palette(set, s.accent);
            EXPECT_EQ(flat.accent_fill,
                      hsla_from_rgb(settings::accent_palette(s.accent, colour::derive_scheme(set)).accent_fill));
            // A flat palette carries the default accent's shade until the theme step replaces it.
            EXPECT_EQ(flat.look, colour::accent_surface());
        }
    // The issue's own case: hue 0 is #ff4b4b, which white reads on at only 3.3:1.
    settings::Settings s = with(Appearance::Dark);
    // With white ruled out, the label takes the dark ink 0x100a1f, which reaches about 5.9:1 on
    // this red by the WCAG formula.
    s.accent = *settings::Accent::parse("0");
    const Palette p = appearance::compute_palette(s, WindowAppearance::Dark, std::nullopt);
    EXPECT_EQ(colour::rgb_from_hsla(p.accent_fill), 0xff4b4bU);
    EXPECT_EQ(colour::rgb_from_hsla(p.on_accent), 0x100a1fU);
}
