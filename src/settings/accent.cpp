/*
 * Turns text or an RGB number into an accent colour, and back into the text the settings store.
 * Parsing trims and lowers the input, then tries a hex colour, the names, and last a number of
 * degrees. Hex input goes through from_rgb, so the colour of a preset or of the default is kept by
 * name. Both JSON read paths share accent_of, which sets its output only on success.
 */
#include "settings/accent.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "json/reader.hpp"

namespace settings {

namespace {

struct Preset {
    std::string_view name;
    float hue;
    std::uint32_t rgb;
};
// After the default violet (#6b4bff), in the order of the settings page's swatches.
constexpr std::array<Preset, 6> presets = {{
    {"blue", 212, 0x2563eb},
    {"teal", 176, 0x0f766e},
    {"green", 140, 0x15803d},
    {"amber", 36, 0xc2410c},
    {"red", 356, 0xdc2626},
    {"pink", 322, 0xbe185d},
}};
constexpr std::uint32_t violet = 0x6b4bff;

// Brings any finite angle into 0 up to 360: -30 becomes 330 and 725 becomes 5. The last test is
// needed because a double just under 360, such as 360 - 1e-10, rounds to 360 as a float.
float reduce_hue(double degrees) {
    double h = std::fmod(degrees, 360.0);
    if (h < 0) h += 360.0;
    auto f = static_cast<float>(h);
    return f >= 360.0F ? 0.0F : f;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed_lower(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Knows lowercase digits only, so the text must be lowered first; a short form such as "fff" is
// refused.
std::optional<std::uint32_t> hex_colour(std::string_view digits) {
    if (digits.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    return value;
}

// A decimal number with optional sign, fraction and exponent, or the words
// for infinity and not-a-number (which the caller then refuses).
std::optional<double> decimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.c_str();
    // from_chars takes no leading plus, so one is skipped here; "+-5" keeps its plus and is
    // refused.
    if (*begin == '+' && begin[1] != '-') ++begin;
    double value = 0;
    auto [end, ec] = std::from_chars(begin, text.c_str() + text.size(), value);
    // The number must use up the whole text, so "12px" is refused rather than read as 12.
    if (ec != std::errc() || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

Accent Accent::from_rgb(std::uint32_t rgb) {
    rgb &= 0xffffff;
    if (rgb == violet) return Accent{};
    // The presets must be asked before a hue is computed: 0x2563eb works out at about 221 degrees,
    // not the 212 that "blue" stands for.
    for (const auto& p : presets)
        if (p.rgb == rgb) return Accent{p.hue, std::nullopt};
    double r = ((rgb >> 16) & 0xff) / 255.0, g = ((rgb >> 8) & 0xff) / 255.0, b = (rgb & 0xff) / 255.0;
    double max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    // A grey has equal channels and keeps hue 0. Otherwise h counts sixths of the circle: #ff00ff
    // has red as its maximum and gives -1 + 6 = 5, so 300 degrees.
    double h = 0;
    if (d > 0) {
        if (max == r) h = (g - b) / d + (g < b ? 6 : 0);
        else if (max == g) h = (b - r) / d + 2;
        else h = (r - g) / d + 4;
    }
    return Accent{reduce_hue(h * 60), rgb};
}

std::optional<Accent> Accent::parse(std::string_view text) {
    std::string t = trimmed_lower(text);
    if (!t.empty() && t.front() == '#') {
        auto rgb = hex_colour(std::string_view(t).substr(1));
        if (!rgb) return std::nullopt;
        return from_rgb(*rgb);
    }
    if (t == "violet" || t == "purple" || t == "default") return Accent{};
    for (const auto& p : presets)
        if (t == p.name) return Accent{p.hue, std::nullopt};
    auto value = decimal(t);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return Accent{reduce_hue(*value), std::nullopt};
}

std::string Accent::setting_text() const {
    // The custom colour is written in preference to its hue, which alone could not give the same
    // RGB value back.
    if (custom) return fmt::format("#{:06x}", *custom & 0xffffff);
    if (!hue) return "violet";
    // Exact comparison works because the preset hues are whole numbers that a float holds exactly;
    // a typed 212 is therefore written as "blue".
    for (const auto& p : presets)
        if (*hue == p.hue) return std::string(p.name);
    // Shortest text that reads back as the same float, never with an exponent.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *hue, std::chars_format::fixed);
    if (ec != std::errc()) return "violet";
    return std::string(buffer, end);
}

namespace {
bool accent_of(const std::string& text, settings::Accent& out, std::string& error) {
    auto accent = Accent::parse(text);
    if (!accent) {
        error = fmt::format("{}: a colour name or a hue in degrees", text);
        return false;
    }
    out = *accent;
    return true;
}
}  // namespace

}  // namespace settings

bool json::Codec<settings::Accent>::read(Reader& r, settings::Accent& out) {
    std::string text;
    if (!detail::read_string(r, "a string", text)) return false;
    std::string error;
    if (settings::accent_of(text, out, error)) return true;
    r.custom(std::move(error));
    return r.fix();
}

bool json::Codec<settings::Accent>::from_value(Value&& v, settings::Accent& out, std::string& error) {
    std::string text;
    if (!Codec<std::string>::from_value(std::move(v), text, error)) return false;
    return settings::accent_of(text, out, error);
}
