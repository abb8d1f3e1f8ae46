/*
 * Converts 24-bit colours to and from linear light, OKLab and HSL, and builds the derived colours
 * of a look on top of those conversions. Channels are split into 0..1 fractions, worked on as
 * floats, and packed again through `round_channel`, which is where out-of-range results are cut to
 * a byte. `derive_scheme` mixes directly on the stored sRGB channels, while `derive_accent_shade`
 * mixes in OKLab and picks its ink by WCAG contrast. The functions keep no state between calls, so
 * only the order of steps inside each one matters.
 */
#include "colour/colour.hpp"

#include <algorithm>
#include <cmath>

namespace colour {
namespace {

float fraction(std::uint8_t channel) { return static_cast<float>(channel) / 255.0F; }

Colour pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Colour{r} << 16) | (Colour{g} << 8) | Colour{b};
}

// The linear piece below the threshold and the power curve above it meet at 0.04045, which is
// 12.92 × 0.0031308, the threshold `encode_srgb` uses on the linear side. Change both together or
// round trips drift.
float decode_srgb(float c) { return c <= 0.04045F ? c / 12.92F : std::pow((c + 0.055F) / 1.055F, 2.4F); }

float encode_srgb(float x) {
    return x <= 0.0031308F ? 12.92F * x : 1.055F * std::pow(x, 1.0F / 2.4F) - 0.055F;
}

// WCAG 2.0 keeps its own (older) threshold.
float decode_wcag(float c) { return c <= 0.03928F ? c / 12.92F : std::pow((c + 0.055F) / 1.055F, 2.4F); }

// p × (1 − w) + q × w per channel on 0..255, rounded once.
Colour toward(Colour p, Colour q, float w) {
    // `w` is not clamped: a weight above 1 runs past `q`, and `round_channel` then saturates the
    // channel. From 100 toward 200 at 0.1 gives 110.
    auto one = [w](std::uint8_t a, std::uint8_t b) {
        return round_channel(static_cast<float>(a) * (1.0F - w) + static_cast<float>(b) * w);
    };
    return pack(one(red(p), red(q)), one(green(p), green(q)), one(blue(p), blue(q)));
}

Colour scaled(Colour c, float factor, float offset = 0) {
    auto one = [&](std::uint8_t a) { return round_channel(static_cast<float>(a) * factor + offset); };
    return pack(one(red(c)), one(green(c)), one(blue(c)));
}

}  // namespace

std::uint8_t round_channel(float value) {
    if (!(value > 0)) return 0;  // NaN too
    // Tested before the cast, since converting a float that does not fit the byte is undefined.
    // What passes is below 255 and rounds to 255 at most.
    if (value >= 255.0F) return 255;
    return static_cast<std::uint8_t>(std::round(value));
}

Colour from_fractions(float r, float g, float b) {
    // A NaN passes through the clamp unchanged and becomes 0 in `round_channel`. A fraction of 0.5
    // gives 127.5, hence 128.
    auto one = [](float c) { return round_channel(std::clamp(c, 0.0F, 1.0F) * 255.0F); };
    return pack(one(r), one(g), one(b));
}

Hsla Hsla::faded(float factor) const {
    Hsla out = *this;
    out.a = std::clamp(a * factor, 0.0F, 1.0F);
    return out;
}

Oklab rgb_to_oklab(Colour c) {
    const float r = decode_srgb(fraction(red(c))), g = decode_srgb(fraction(green(c))),
                b = decode_srgb(fraction(blue(c)));
    // The matrices expect linear light, so the channels are decoded first. The cube roots come
    // between the two matrices; `oklab_to_rgb` undoes the steps in reverse order, cubing where
    // this takes roots.
    const float l = std::cbrt(0.4122214708F * r + 0.5363325363F * g + 0.0514459929F * b);
    const float m = std::cbrt(0.2119034982F * r + 0.6806995451F * g + 0.1073969566F * b);
    const float s = std::cbrt(0.0883024619F * r + 0.2817188376F * g + 0.6299787005F * b);
    return {0.2104542553F * l + 0.7936177850F * m - 0.0040720468F * s,
            1.9779984951F * l - 2.4285922050F * m + 0.4505937099F * s,
            0.0259040371F * l + 0.7827717662F * m - 0.8086757660F * s};
}

Colour oklab_to_rgb(Oklab lab) {
    const float l_ = lab.l + 0.3963377774F * lab.a + 0.2158037573F * lab.b;
    const float m_ = lab.l - 0.1055613458F * lab.a - 0.0638541728F * lab.b;
    const float s_ = lab.l - 0.0894841775F * lab.a - 1.2914855480F * lab.b;
    const float l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    const float r = 4.0767416621F * l - 3.3077115913F * m + 0.2309699292F * s;
    const float g = -1.2684380046F * l + 2.6097574011F * m - 0.3413193965F * s;
    const float b = -0.0041960863F * l - 0.7034186147F * m + 1.7076147010F * s;
    // An OKLab mix can land outside what sRGB can show. Each linear channel is cut to 0..1 on its
    // own, which may shift the hue slightly but never wraps a channel.
    return from_fractions(encode_srgb(std::clamp(r, 0.0F, 1.0F)), encode_srgb(std::clamp(g, 0.0F, 1.0F)),
                          encode_srgb(std::clamp(b, 0.0F, 1.0F)));
}

Colour mix_oklab(Colour first, Colour second, float t) {
    const Oklab a = rgb_to_oklab(first), b = rgb_to_oklab(second);
    const float u = 1.0F - t;
    return oklab_to_rgb({t * a.l + u * b.l, t * a.a + u * b.a, t * a.b + u * b.b});
}

// The arguments swap places because `toward` weights its second colour, while here `t` is the
// share of `first`.
Colour mix_rgb(Colour first, float t, Colour second) { return toward(second, first, t); }

float relative_luminance(Colour c) {
    return 0.2126F * decode_wcag(fraction(red(c))) + 0.7152F * decode_wcag(fraction(green(c))) +
           0.0722F * decode_wcag(fraction(blue(c)));
}

float contrast_ratio(Colour a, Colour b) {
    // Sorting the two luminances makes the ratio independent of argument order and at least 1.
    // Black against white gives 1.05 / 0.05 = 21.
    const float ya = relative_luminance(a), yb = relative_luminance(b);
    return (std::max(ya, yb) + 0.05F) / (std::min(ya, yb) + 0.05F);
}

Colour readable_ink(Colour fill, Colour preferred) {
    // White reaches 4.5:1 up to a fill luminance of about 0.183 and black does from 0.175 up, so
    // the ranges overlap. Once white has failed, black can be returned without a test.
    for (Colour ink : {preferred, white, Colour{0x100a1f}})
        if (contrast_ratio(fill, ink) >= 4.5F) return ink;
    return black;
}

// `surface_sunken` and `surface` must be set before the fields mixed from them, such as the hover,
// divider and raised colours. Dark sets get their field, border and lower edge by scaling a colour
// down toward black; light sets mix toward a tint or the edge colour instead.
Scheme derive_scheme(const ColourSet& set) {
    Scheme s;
    s.background = set.background;
    s.chrome = set.chrome;
    s.surface_sunken = toward(set.background, set.panel_tint, set.panel_mix);
    s.surface = toward(set.background, set.card_tint, set.card_mix);
    s.surface_raised = toward(s.surface, set.edge, 0.1F);
    s.control_edge_top = toward(s.surface, set.edge, 0.24F);
    s.field = set.dark ? scaled(set.chrome, 0.7F) : toward(set.chrome, set.panel_tint, 0.7F);
    // The factor can push the weight past 1: a `hover_mix` of 0.8 gives 1.2, which overshoots the
    // edge colour until a channel saturates.
    s.control_hover = toward(s.surface_sunken, set.edge, 1.5F * set.hover_mix);
    s.control_edge_bottom = set.dark ? scaled(set.background, 0.55F) : toward(set.background, set.edge, 0.18F);
    s.border = set.dark ? scaled(set.background, 0.4F) : toward(set.background, set.edge, 0.28F);
    s.divider = toward(s.surface_sunken, set.edge, set.divider_mix);
    s.text = set.text;
    s.text_secondary = set.text_secondary;
    s.text_muted = set.text_muted;
    s.accent_text = set.accent_strong;
    s.accent_fill = set.accent;
    // The offset is 0.22 × 255, so this equals mixing 22% white into the accent: a channel of 0
    // becomes 56 and 255 stays 255.
    s.accent_edge_top = scaled(set.accent, 0.78F, 56.1F);
    s.accent_edge_bottom = scaled(set.accent, 0.65F);
    s.on_accent = set.on_accent;
    s.danger = set.danger;
    s.success = set.success;
    s.warning = set.warning;
    s.dark = set.dark;
    return s;
}

GlassLook derive_accent_shade(Colour accent, float strength, float blur) {
    GlassLook look;
    look.accent = accent;
    look.accent_fg = mix_oklab(accent, white, 0.52F);
    // The last argument is the accent's share, so this is one tenth accent and nine tenths
    // neutral, whereas `accent_fg` above keeps 52% of the accent.
    look.accent_deep = mix_oklab(accent, glass_neutral, 0.1F);
    // Light accents take the dark ink; the ink gives way rather than the accent
    // where the usual choice would not read at 4.5:1.
    look.on_accent = readable_ink(accent, relative_luminance(accent) > 0.4F ? 0x100a1f : white);
    // Coverage of two stacked layers. A strength of 0.06 gives 0.06 + 0.22 × 0.94 = 0.2668. For
    // strengths in 0..1 it is at least 0.22, so the division below cannot be by zero.
    look.tint_alpha = strength + 0.22F * (1.0F - strength);
    // White at `strength` over the deep accent at 0.22, un-premultiplied.
    auto one = [&](std::uint8_t d) {
        const float v = (strength + 0.22F * (1.0F - strength) * fraction(d)) / look.tint_alpha;
        return std::clamp(v, 0.0F, 1.0F);
    };
    look.tint = from_fractions(one(red(look.accent_deep)), one(green(look.accent_deep)), one(blue(look.accent_deep)));
    look.strength = strength;
    look.blur = blur;
    return look;
}

GlassLook accent_surface() { return derive_accent_shade(default_accent, 0.06F, 24.0F); }

Hsla hsla_from_rgb(Colour c, float alpha) {
    const float r = fraction(red(c)), g = fraction(green(c)), b = fraction(blue(c));
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    Hsla out;
    out.a = alpha;
    out.l = (max + min) / 2.0F;
    // Pure black and pure white would divide by zero here, so they keep saturation 0.
    if (out.l > 0 && out.l < 1) out.s = out.l < 0.5F ? d / (2.0F * out.l) : d / (2.0F - 2.0F * out.l);
    if (d > 0) {
        float h = 0;
        if (max == r) {
            // Hue is counted in sixths of a turn: red-led colours fall in -1..1, green-led in
            // 1..3, blue-led in 3..5. `fmod` keeps the sign, so a negative value is moved up by 6
            // to keep the result below one turn. Greys skip this and keep hue 0.
            h = std::fmod((g - b) / d, 6.0F);
            if (h < 0) h += 6.0F;
        } else if (max == g) {
            h = (b - r) / d + 2.0F;
        } else {
            h = (r - g) / d + 4.0F;
        }
        out.h = h / 6.0F;
    }
    return out;
}

Colour rgb_from_hsla(Hsla c) { return from_hsl(c.h * 360.0F, c.s, c.l); }

std::uint8_t alpha_byte(Hsla c) { return round_channel(std::clamp(c.a, 0.0F, 1.0F) * 255.0F); }

Hsl hsl_of(Colour c) {
    const float r = fraction(red(c)), g = fraction(green(c)), b = fraction(blue(c));
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    Hsl out;
    out.l = (max + min) / 2.0F;
    if (max != min) out.s = out.l <= 0.5F ? (max - min) / (max + min) : (max - min) / (2.0F - max - min);
    return out;
}

Colour from_hue(float hue_degrees, float chroma, float lift) {
    float h = std::fmod(hue_degrees, 360.0F);
    if (h < 0) h += 360.0F;
    const float x = chroma * (1.0F - std::fabs(std::fmod(h / 60.0F, 2.0F) - 1.0F));
    float r = 0, g = 0, b = 0;
    // The ramp `x` is the middle channel, rising or falling across each 60° sector; at 30° it is
    // half the chroma. The default case takes sector 5 and also 6, which occurs when a tiny
    // negative hue rounds up to exactly 360; `x` is then 0 and the result is plain red.
    switch (static_cast<int>(h / 60.0F)) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    return from_fractions(r + lift, g + lift, b + lift);
}

Colour from_hsl(float hue_degrees, float s, float l) {
    // Chroma is widest at half lightness. With s = 1 and l = 0.75, c is 0.5 and the lift 0.5, so
    // hue 0 gives 0xff8080.
    const float c = (1.0F - std::fabs(2.0F * l - 1.0F)) * s;
    return from_hue(hue_degrees, c, l - c / 2.0F);
}

float ease_out_cubic(float x) {
    x = std::clamp(x, 0.0F, 1.0F);
    const float u = 1.0F - x;
    return 1.0F - u * u * u;
}

float cubic_bezier_ease(CubicBezier curve, float x) {
    x = std::clamp(x, 0.0F, 1.0F);
    if (x == 0.0F || x == 1.0F) return x;
    float lo = 0, hi = 1;
    // Bisects for the curve parameter whose x matches, narrowing it to 2^-24. This relies on x
    // growing with the parameter, which holds while `x1` and `x2` are in 0..1. `y1` and `y2` are
    // free, so the eased value may leave 0..1.
    for (int i = 0; i < 24; ++i) {
        const float m = (lo + hi) / 2.0F, u = 1.0F - m;
        const float bx = 3.0F * u * u * m * curve.x1 + 3.0F * u * m * m * curve.x2 + m * m * m;
        (x > bx ? lo : hi) = m;
    }
    const float m = (lo + hi) / 2.0F, u = 1.0F - m;
    return 3.0F * u * u * m * curve.y1 + 3.0F * u * m * m * curve.y2 + m * m * m;
}

}  // namespace colour
