// The accent colour as the settings keep it: the default violet, a hue in
// degrees (the presets are hues) or a custom "#rrggbb" colour with its hue.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour.hpp"
#include "json/codec.hpp"

namespace settings {

// The accent names a player may say, in the order of the settings page's
// swatches: the default violet, then the presets.
inline constexpr std::array<std::string_view, 7> accent_names{"violet", "blue", "teal", "green", "amber", "red", "pink"};

// A theme's accent: a hue in degrees, or a colour when `hue` is empty.
struct ThemeAccent {
    std::optional<float> hue;
    std::uint32_t rgb = 0;
};

struct Accent {
    std::optional<float> hue;             // degrees, 0 up to 360
    std::optional<std::uint32_t> custom;  // 0xRRGGBB

    // Trimmed and ASCII-lowered: a preset name ("violet", "purple", "default"
    // give the default), "#" with six hex digits, or a finite number of degrees.
    static std::optional<Accent> parse(std::string_view text);
    // A preset colour becomes that preset; any other colour is custom with its HSV hue.
    static Accent from_rgb(std::uint32_t rgb);
    // A colour through from_rgb; a hue reduced to 0..360.
    static Accent from_theme(ThemeAccent accent);
    // "violet", a preset name, the hue's shortest number, or "#rrggbb".
    std::string setting_text() const;
    // The custom colour, a preset's colour, else the hue at HSV saturation 180/255, value 1.
    std::uint32_t rgb() const;

    bool operator==(const Accent&) const = default;
};

// The setting texts of the default accent and of each preset, in the
// swatches' order: what a player may say by name.
std::vector<std::string> accent_preset_texts();

// The scheme's fill, edges and accent text moved to the accent's hue, each
// searched for contrast; an accent without a hue leaves the scheme as it is.
colour::Scheme accent_palette(const Accent& accent, const colour::Scheme& scheme);

}  // namespace settings

// Written as its setting text; a refused text fails with "{text}: a colour name or a hue in degrees".
template <>
struct json::Codec<settings::Accent> {
    static bool read(Reader& r, settings::Accent& out);
    static bool from_value(Value&& v, settings::Accent& out, std::string& error);
    static void write(Writer& w, const settings::Accent& v) { w.string(v.setting_text()); }
};
