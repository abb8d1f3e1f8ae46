// The window's palette: the colours every surface, text and control is drawn
// in, built from the appearance, theme, accent and glass settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "colour/colour.hpp"
#include "settings/accent.hpp"
#include "settings/record.hpp"
#include "shared_enums/shared_enums.hpp"

namespace appearance {

using colour::Hsla;

struct Palette {
    settings::Accent accent;
    colour::ColourSet colours;  // its sky replaced by a sky-only theme's
    colour::GlassLook look;
    Hsla background;
    Hsla surface;
    Hsla surface_raised;
    Hsla surface_sunken;
    Hsla divider;
    Hsla text;
    Hsla text_secondary;
    Hsla text_muted;
    Hsla accent_text;
    Hsla on_accent_text;
    Hsla danger;
    Hsla success;
    Hsla warning;
    Hsla chrome;
    Hsla card;
    Hsla hover;
    Hsla control;
    Hsla control_edge_top;
    Hsla field;
    Hsla control_hover;
    Hsla control_edge_bottom;
    Hsla border;
    Hsla accent_fill;
    Hsla accent_edge_top;
    Hsla accent_edge_bottom;
    Hsla on_accent;
    bool dark = false;
    bool glass = false;

    bool operator==(const Palette&) const = default;
};

// What the platform says of the window; the vibrant forms count as their plain ones.
enum class WindowAppearance : std::uint8_t { Light, VibrantLight, Dark, VibrantDark };

const colour::ColourSet& light_set();
const colour::ColourSet& dark_set();

// The flat palette of a colour set under an accent: scheme, re-hued accent
// shades, every colour opaque; its look is the default accent's until the
// caller sets its own.
Palette flat_palette(const colour::ColourSet& set, const settings::Accent& accent);

// Which built-in set applies: `override_text` (TORVANE_LAUNCHER_APPEARANCE) when it
// is exactly "dark" or "light", else the setting, with system following the window.
bool chooses_dark(std::optional<std::string_view> override_text, shared_enums::Appearance setting,
                  WindowAppearance window);

// TORVANE_LAUNCHER_APPEARANCE as text (not valid Unicode: none). The window
// reads it once as it opens; the overloads below without `override_text`
// read it again, for the kit's palette before any window state is there.
std::optional<std::string> environment_override();

// The base palette: the glass look over the chosen built-in set.
Palette resolve_appearance(shared_enums::Appearance setting, const settings::Accent& accent,
                           WindowAppearance window, std::optional<std::string_view> override_text);
// The same, reading TORVANE_LAUNCHER_APPEARANCE.
Palette resolve_appearance(shared_enums::Appearance setting, const settings::Accent& accent,
                           WindowAppearance window);

// The palette of the settings: the base, the chosen theme, then the settings'
// glass strength and blur.
Palette compute_palette(const settings::Settings& settings, WindowAppearance window,
                        std::optional<std::string_view> override_text);
Palette compute_palette(const settings::Settings& settings, WindowAppearance window);

}  // namespace appearance
