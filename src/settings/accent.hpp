// The accent colour as the settings keep it: the default violet, a hue in
// degrees (the presets are hues) or a custom "#rrggbb" colour with its hue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/codec.hpp"

namespace settings {

struct Accent {
    std::optional<float> hue;             // degrees, 0 up to 360
    std::optional<std::uint32_t> custom;  // 0xRRGGBB

    // Trimmed and ASCII-lowered: a preset name ("violet", "purple", "default"
    // give the default), "#" with six hex digits, or a finite number of degrees.
    static std::optional<Accent> parse(std::string_view text);
    // A preset colour becomes that preset; any other colour is custom with its HSV hue.
    static Accent from_rgb(std::uint32_t rgb);
    // "violet", a preset name, the hue's shortest number, or "#rrggbb".
    std::string setting_text() const;

    bool operator==(const Accent&) const = default;
};

}  // namespace settings

// Written as its setting text; a refused text fails with "{text}: a colour name or a hue in degrees".
template <>
struct json::Codec<settings::Accent> {
    static bool read(Reader& r, settings::Accent& out);
    static bool from_value(Value&& v, settings::Accent& out, std::string& error);
    static void write(Writer& w, const settings::Accent& v) { w.string(v.setting_text()); }
};
