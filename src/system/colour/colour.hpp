// Pure colour maths on 24-bit sRGB values: OKLab, mixes, WCAG contrast, the
// flat scheme of a colour set, the glass look of an accent, easing curves.
// Everything is single-precision, allocation-free and safe on any thread.
#pragma once

#include <array>
#include <cstdint>

namespace colour {

// 0xRRGGBB, top byte zero.
using Colour = std::uint32_t;

inline constexpr Colour white = 0xffffff;
inline constexpr Colour black = 0x000000;
inline constexpr Colour default_accent = 0x6b4bff;
// The dark neutral the glass look sinks its accent into.
inline constexpr Colour glass_neutral = 0x14111d;

struct Oklab {
    float l = 0, a = 0, b = 0;
};

// The colours of one look.
struct ColourSet {
    std::array<Colour, 6> sky{};
    Colour background = 0;
    Colour chrome = 0;
    Colour panel_tint = 0;
    float panel_mix = 0;
    Colour card_tint = 0;
    float card_mix = 0;
    Colour edge = 0;
    float hover_mix = 0;
    float divider_mix = 0;
    Colour text = 0;
    Colour text_secondary = 0;
    Colour text_muted = 0;
    Colour accent = 0;
    Colour accent_strong = 0;
    Colour on_accent = 0;
    Colour success = 0;
    Colour warning = 0;
    Colour danger = 0;
    std::array<Colour, 3> sun{};
    Colour town = 0;
    Colour hills = 0;
    std::array<Colour, 3> cloud_tops{};
    std::array<Colour, 3> cloud_undersides{};
    Colour streak = 0;
    Colour stars = 0;
    bool dark = false;

    bool operator==(const ColourSet&) const = default;
};

// The accent shades and frosted-glass parameters of a look.
struct GlassLook {
    Colour accent = 0;
    Colour accent_fg = 0;
    Colour accent_deep = 0;
    Colour on_accent = 0;
    Colour tint = 0;
    float tint_alpha = 0;
    float strength = 0;  // 0..0.16
    float blur = 0;      // logical px, 0..48

    // Plain float comparison, so a NaN makes two looks differ.
    bool operator==(const GlassLook&) const = default;
};

// The flat colours of a look, each named after the palette field it becomes.
struct Scheme {
    Colour background = 0;
    Colour chrome = 0;
    Colour surface_sunken = 0;
    Colour surface = 0;
    Colour surface_raised = 0;
    Colour control_edge_top = 0;
    Colour field = 0;
    Colour control_hover = 0;
    Colour control_edge_bottom = 0;
    Colour border = 0;
    Colour divider = 0;
    Colour text = 0;
    Colour text_secondary = 0;
    Colour text_muted = 0;
    Colour accent_text = 0;
    Colour accent_fill = 0;
    Colour accent_edge_top = 0;
    Colour accent_edge_bottom = 0;
    Colour on_accent = 0;
    Colour danger = 0;
    Colour success = 0;
    Colour warning = 0;
    bool dark = false;

    bool operator==(const Scheme&) const = default;
};

// Hue, saturation, lightness and alpha; hue as a fraction of a turn (0 up to 1).
struct Hsla {
    float h = 0, s = 0, l = 0, a = 1;

    bool operator==(const Hsla&) const = default;
    // Alpha multiplied by `factor`, clamped to 0..1.
    Hsla faded(float factor) const;
};

constexpr std::uint8_t red(Colour c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t green(Colour c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t blue(Colour c) { return static_cast<std::uint8_t>(c); }

// A channel value on 0..255 rounded half away from zero, saturating at both ends.
std::uint8_t round_channel(float value);
// Three 0..1 fractions, each clamped, scaled and rounded.
Colour from_fractions(float r, float g, float b);

Oklab rgb_to_oklab(Colour c);
Colour oklab_to_rgb(Oklab lab);
// t is the share of the first colour; not clamped.
Colour mix_oklab(Colour first, Colour second, float t);
// Per channel on 0..255: second × (1 − t) + first × t, rounded.
Colour mix_rgb(Colour first, float t, Colour second);
float relative_luminance(Colour c);
float contrast_ratio(Colour a, Colour b);

// The label ink that reads on `fill` at 4.5:1: `preferred` when it does, else
// white, else the dark ink 0x100a1f, else black (one of the last two always does).
Colour readable_ink(Colour fill, Colour preferred);

Scheme derive_scheme(const ColourSet& set);
GlassLook derive_accent_shade(Colour accent, float strength, float blur);
// The glass look of the default accent, strength and blur.
GlassLook accent_surface();

Hsla hsla_from_rgb(Colour c, float alpha = 1);
// Back to 0xRRGGBB, dropping alpha.
Colour rgb_from_hsla(Hsla c);
// Alpha as 0..255, rounded.
std::uint8_t alpha_byte(Hsla c);

// Standard HSL on channel fractions, with hue in degrees for building.
struct Hsl {
    float s = 0, l = 0;
};
Hsl hsl_of(Colour c);
Colour from_hsl(float hue_degrees, float s, float l);
// The colour of a hue in degrees at a chroma, lifted by `lift` in every
// channel (fractions): HSL's last step, for colours given by chroma.
Colour from_hue(float hue_degrees, float chroma, float lift);

float ease_out_cubic(float x);
struct CubicBezier {
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
};
float cubic_bezier_ease(CubicBezier curve, float x);

}  // namespace colour
