/*
 * Builds a palette in layers. An override text, the setting and the window choose a built-in
 * colour set, flat_palette derives every colour from it, and make_glass then replaces most of them
 * with one ink at low alphas. compute_palette lays the theme over that and sets the final look
 * last. The order matters, because make_glass reads the accent colours out of the look stored just
 * before it. The overloads without an override text read the environment again on each call.
 */
#include "appearance/appearance.hpp"

#include "platform/environment.hpp"
#include "themes/themes.hpp"

namespace appearance {
namespace {

using colour::hsla_from_rgb;

// The ink make_glass fades on a light palette; a dark one uses white.
constexpr colour::Colour light_ink = 0x100a1f;

colour::ColourSet make_light() {
    colour::ColourSet s;
    s.sky = {0xC9D3F2, 0xDCD8F3, 0xEAD5EC, 0xF5D3D8, 0xF9D6BD, 0xFBE4C6};
    s.background = 0xE9E6F6;
    s.chrome = 0xE1DDF1;
    s.panel_tint = 0xFDFCFF;
    s.panel_mix = 0.86F;
    s.card_tint = 0xFFFFFF;
    // The mixes are fractions from 0 to 1. The page blocks use this one as an alpha: 0.94 × 255 is
    // 239.7, so the byte is 240.
    s.card_mix = 0.94F;
    s.edge = 0x3B2F78;
    s.hover_mix = 0.12F;
    s.divider_mix = 0.1F;
    s.text = 0x1B1530;
    s.text_secondary = 0x3B3354;
    s.text_muted = 0x585071;
    s.accent = 0x5B3FD6;
    s.accent_strong = 0x5333C9;
    s.on_accent = 0xFFFFFF;
    s.success = 0x136336;
    s.warning = 0x7A4F00;
    s.danger = 0xA3301D;
    s.sun = {0xFFFBEA, 0xFFEAC2, 0xFFD3A1};
    s.town = 0xDCD3EE;
    s.hills = 0xBAAFDD;
    s.cloud_tops = {0xEEF0FB, 0xFBEEF3, 0xFFF1E4};
    s.cloud_undersides = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    s.streak = 0xD9CBE8;
    s.stars = 0xFFFFFF;
    // flat_palette copies this flag into the palette, where it picks the glass ink, the status
    // colours and which half of a theme applies.
    s.dark = false;
    return s;
}

// Sets the same fields as make_light, so a field added to one needs its value in the other too.
colour::ColourSet make_dark() {
    colour::ColourSet s;
    s.sky = {0x07061A, 0x140F38, 0x2A1656, 0x5B2A78, 0xB0477D, 0xF08A5D};
    s.background = 0x0E0B26;
    s.chrome = 0x0A0820;
    s.panel_tint = 0x15112E;
    s.panel_mix = 0.84F;
    s.card_tint = 0x231C4A;
    s.card_mix = 0.9F;
    s.edge = 0xB9ACFF;
    s.hover_mix = 0.12F;
    s.divider_mix = 0.1F;
    s.text = 0xF4F2FF;
    s.text_secondary = 0xCFC9EA;
    s.text_muted = 0xA59FC6;
    s.accent = 0x7656FA;
    s.accent_strong = 0xA08CFF;
    s.on_accent = 0xFFFFFF;
    s.success = 0x5FD39A;
    s.warning = 0xF5B45A;
    s.danger = 0xFF8A78;
    s.sun = {0xFFE28C, 0xFFBF66, 0xFF944F};
    s.town = 0x3A1F5E;
    s.hills = 0x150F2E;
    s.cloud_tops = {0x3B2869, 0x6E3A7E, 0xC96A86};
    s.cloud_undersides = {0x5A3F8A, 0x9C5A92, 0xF7A98A};
    s.streak = 0x2A1A4C;
    s.stars = 0xF4F2FF;
    s.dark = true;
    return s;
}

// The look of an accent; a light look shows its accent where a dark one shows the lifted shade.
colour::GlassLook look_of(colour::Colour accent, float strength, float blur, bool dark) {
    colour::GlassLook look = colour::derive_accent_shade(accent, strength, blur);
    // Replaces the derived shade, so code that reads accent_fg without testing for dark still gets
    // the plain accent in a light look.
    if (!dark) look.accent_fg = look.accent;
    return look;
}

// The glass look's values over a flat palette of the same set.
void make_glass(Palette& p) {
    // Surfaces, dividers, fields and text are all this ink at different alphas, so a surface on a
    // dark palette is white at 6 %. The background, surface_sunken and chrome are not touched here
    // and keep their flat values.
    const Hsla ink = p.dark ? Hsla{0, 0, 1, 1} : hsla_from_rgb(light_ink);
    const Hsla clear = Hsla{0, 0, 0, 0};
    p.surface = ink.faded(0.06F);
    p.surface_raised = ink.faded(0.08F);
    p.divider = ink.faded(0.08F);
    p.text = ink;
    p.text_secondary = ink.faded(0.75F);
    p.text_muted = ink.faded(0.55F);
    // Takes the accent from p.look, so the caller has to store the chosen accent's look first; the
    // one flat_palette leaves there belongs to the default accent.
    p.accent_text = hsla_from_rgb(p.dark ? p.look.accent_fg : p.look.accent);
    p.on_accent_text = hsla_from_rgb(p.look.on_accent);
    p.danger = hsla_from_rgb(p.dark ? 0xFF8A8A : 0xDC2626);
    p.success = hsla_from_rgb(p.dark ? 0x4ADE80 : 0x15803D);
    p.warning = hsla_from_rgb(p.dark ? 0xF2C46B : 0xB45309);
    p.card = ink.faded(0.04F);
    p.hover = ink.faded(0.06F);
    p.control = ink.faded(0.08F);
    // The edges and the border are cleared explicitly, because the flat palette has already filled
    // them with opaque colours.
    p.control_edge_top = clear;
    p.field = ink.faded(0.07F);
    p.control_hover = clear;
    p.control_edge_bottom = clear;
    p.border = clear;
    p.accent_fill = hsla_from_rgb(p.look.accent);
    p.accent_edge_top = clear;
    p.accent_edge_bottom = clear;
    p.on_accent = hsla_from_rgb(p.look.on_accent);
    // The page blocks test this flag to choose between a glass panel and a filled card with bevel
    // strips.
    p.glass = true;
}

}  // namespace

const colour::ColourSet& light_set() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Threads that arrive during the first call wait for it to finish.
    static const colour::ColourSet set = make_light();
    return set;
}

const colour::ColourSet& dark_set() {
    static const colour::ColourSet set = make_dark();
    return set;
}

Palette flat_palette(const colour::ColourSet& set, const settings::Accent& accent) {
    // The scheme is derived from the set and then takes the accent. The readable ink is worked out
    // against the fill that results, not against the set's own accent.
    const colour::Scheme s = settings::accent_palette(accent, colour::derive_scheme(set));
    // The set's own ink on the fill, unless it would not read there.
    const colour::Colour on_accent = colour::readable_ink(s.accent_fill, s.on_accent);
    Palette p;
    p.accent = accent;
    p.colours = set;
    p.look = colour::accent_surface();
    p.background = hsla_from_rgb(s.background);
    p.surface = hsla_from_rgb(s.surface);
    p.surface_raised = hsla_from_rgb(s.surface_raised);
    p.surface_sunken = hsla_from_rgb(s.surface_sunken);
    p.divider = hsla_from_rgb(s.divider);
    p.text = hsla_from_rgb(s.text);
    p.text_secondary = hsla_from_rgb(s.text_secondary);
    p.text_muted = hsla_from_rgb(s.text_muted);
    p.accent_text = hsla_from_rgb(s.accent_text);
    p.on_accent_text = hsla_from_rgb(on_accent);
    p.danger = hsla_from_rgb(s.danger);
    p.success = hsla_from_rgb(s.success);
    p.warning = hsla_from_rgb(s.warning);
    p.chrome = hsla_from_rgb(s.chrome);
    // These three reuse shades assigned above, so they have to come after them. make_glass later
    // gives each its own alpha.
    p.card = p.surface_sunken;
    p.hover = p.surface;
    p.control = p.surface_raised;
    p.control_edge_top = hsla_from_rgb(s.control_edge_top);
    p.field = hsla_from_rgb(s.field);
    p.control_hover = hsla_from_rgb(s.control_hover);
    p.control_edge_bottom = hsla_from_rgb(s.control_edge_bottom);
    p.border = hsla_from_rgb(s.border);
    p.accent_fill = hsla_from_rgb(s.accent_fill);
    p.accent_edge_top = hsla_from_rgb(s.accent_edge_top);
    p.accent_edge_bottom = hsla_from_rgb(s.accent_edge_bottom);
    p.on_accent = hsla_from_rgb(on_accent);
    p.dark = set.dark;
    p.glass = false;
    return p;
}

bool chooses_dark(std::optional<std::string_view> override_text, shared_enums::Appearance setting,
                  WindowAppearance window) {
    // An absent text equals neither word, and the match is exact: "Dark" with a capital falls
    // through to the setting.
    if (override_text == "dark") return true;
    if (override_text == "light") return false;
    switch (setting) {
        case shared_enums::Appearance::Dark: return true;
        case shared_enums::Appearance::Light: return false;
        // Leaves the switch, so that the window's own appearance decides below.
        case shared_enums::Appearance::System: break;
    }
    return window == WindowAppearance::Dark || window == WindowAppearance::VibrantDark;
}

Palette resolve_appearance(shared_enums::Appearance setting, const settings::Accent& accent,
                           WindowAppearance window, std::optional<std::string_view> override_text) {
    const colour::ColourSet& set = chooses_dark(override_text, setting, window) ? dark_set() : light_set();
    Palette p = flat_palette(set, accent);
    // Has to precede make_glass, which copies accent colours out of it. The strength 0.06 and blur
    // 24 last only for direct callers, since compute_palette replaces both.
    p.look = look_of(accent.rgb(), 0.06F, 24.0F, set.dark);
    make_glass(p);
    return p;
}

std::optional<std::string> environment_override() {
    // Text that is not valid Unicode is no choice at all.
    return platform::env::text("TORVANE_LAUNCHER_APPEARANCE");
}

Palette resolve_appearance(shared_enums::Appearance setting, const settings::Accent& accent,
                           WindowAppearance window) {
    const auto text = environment_override();
    // The view points into text, which is a named local so that its characters outlive the call.
    return resolve_appearance(setting, accent, window,
                              text ? std::optional<std::string_view>(*text) : std::nullopt);
}

namespace {

// Has three outcomes: no theme returns the base as it is, a sky-only theme changes just its sky,
// and a theme with colour sets replaces the whole palette. The last one is flat, with glass false,
// so its cards get fills, borders and strips instead of the glass panel.
Palette with_theme(Palette base, const settings::Settings& settings) {
    const themes::LauncherTheme* theme =
        themes::find_theme(settings.theme ? std::optional<std::string_view>(*settings.theme) : std::nullopt);
    if (!theme) return base;
    // The dark set alone tells a full theme from a sky-only one. A theme that has it needs a light
    // set as well, because a light base dereferences that one.
    if (!theme->dark_set) {
        base.colours.sky = theme->sky;
        return base;
    }
    // base.dark already holds the outcome of override, setting and window, so the theme follows
    // the same choice.
    Palette flat = flat_palette(base.dark ? *theme->dark_set : *theme->light_set, settings.accent);
    flat.look = look_of(settings.accent.rgb(), base.look.strength, base.look.blur, flat.dark);
    return flat;
}

}  // namespace

Palette compute_palette(const settings::Settings& settings, WindowAppearance window,
                        std::optional<std::string_view> override_text) {
    Palette p = with_theme(resolve_appearance(settings.appearance, settings.accent, window, override_text), settings);
    // Comes last so that the settings' strength and blur replace those carried through the earlier
    // steps. Only the look changes here; colours already copied out of the previous look stay as
    // they are.
    p.look = look_of(p.look.accent, settings.glass_strength(), settings.blur_radius(), p.dark);
    return p;
}

Palette compute_palette(const settings::Settings& settings, WindowAppearance window) {
    const auto text = environment_override();
    return compute_palette(settings, window, text ? std::optional<std::string_view>(*text) : std::nullopt);
}

}  // namespace appearance
