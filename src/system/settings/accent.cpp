/*
 * Converts accents between text, colours and hues, and recolours a scheme with them. Text from
 * settings or JSON goes through Accent::parse and plain colours through from_rgb; setting_text
 * leads back to text. An accent with neither hue nor custom colour is the default violet. The code
 * here never sets a custom colour without its hue, and accent_palette relies on that, as it looks
 * at the hue alone. Presets are recognised by exact float equality.
 */
#include "settings/accent.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "json/reader.hpp"

namespace settings {

namespace {

struct Preset {
    std::string_view name;
    // Set by hand, not calculated from `rgb`: #2563eb works out at about 221 degrees, yet blue is
    // 212. That is why from_rgb looks a colour up before it calculates.
    float hue;
    std::uint32_t rgb;
};
// After the default violet (#6b4bff), in the order of the settings page's swatches.
constexpr std::array<Preset, 6> presets = {{
    {accent_names[1], 212, 0x2563eb},
    {accent_names[2], 176, 0x0f766e},
    {accent_names[3], 140, 0x15803d},
    {accent_names[4], 36, 0xc2410c},
    {accent_names[5], 356, 0xdc2626},
    {accent_names[6], 322, 0xbe185d},
}};
// This checks the count alone; each row must still take the name that belongs to its colour.
static_assert(presets.size() + 1 == accent_names.size(), "every accent name but violet is a preset");
constexpr std::uint32_t violet = 0x6b4bff;

// Needs a finite number, which the callers see to. fmod keeps the sign, so -30 needs a turn added
// to give 330, and 725 gives 5. A tiny negative such as -1e-9 ends just below 360 as a double but
// rounds to 360 as a float; the last line makes that 0, so 360 itself never comes out.
float reduce_hue(double degrees) {
    double h = std::fmod(degrees, 360.0);
    if (h < 0) h += 360.0;
    auto f = static_cast<float>(h);
    return f >= 360.0F ? 0.0F : f;
}

std::string trimmed_lower(std::string_view text) {
    std::string out(base::unicode::trim(text));
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Knows only lower-case letters, because parse lowers its text first. Six digits fill 24 bits, so
// the value can't overflow.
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
    // from_chars takes no leading plus, so it is skipped here. "+-5" keeps its plus and is
    // refused, where skipping it would have read -5.
    if (*begin == '+' && begin[1] != '-') ++begin;
    double value = 0;
    auto [end, ec] = std::from_chars(begin, text.c_str() + text.size(), value);
    // The number must use up the whole text, so "12px" is refused; "1e400" is refused as out of
    // range.
    if (ec != std::errc() || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

Accent Accent::from_rgb(std::uint32_t rgb) {
    rgb &= 0xffffff;
    if (rgb == violet) return Accent{};
    for (const auto& p : presets)
        if (p.rgb == rgb) return Accent{p.hue, std::nullopt};
    double r = ((rgb >> 16) & 0xff) / 255.0, g = ((rgb >> 8) & 0xff) / 255.0, b = (rgb & 0xff) / 255.0;
    double max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    double h = 0;
    // The usual HSV hue in sixths of a turn. #ff8000 gives 0.502, so about 30 degrees; #ff0080
    // gives -0.502, and the added 6 brings it to about 330. A grey has no spread and would divide
    // by zero, so it keeps hue 0 beside its custom colour.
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
    if (t == accent_names[0] || t == "purple" || t == "default") return Accent{};
    for (const auto& p : presets)
        if (t == p.name) return Accent{p.hue, std::nullopt};
    auto value = decimal(t);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    // A number that lands on a preset's hue is that preset: "212", "572" and "blue" give equal
    // accents, all saved as "blue".
    return Accent{reduce_hue(*value), std::nullopt};
}

std::string Accent::setting_text() const {
    // The custom colour comes first because it carries a hue as well; going by the hue would lose
    // the exact colour.
    if (custom) return fmt::format("#{:06x}", *custom & 0xffffff);
    if (!hue) return "violet";
    for (const auto& p : presets)
        if (*hue == p.hue) return std::string(p.name);
    // Shortest text that reads back as the same float, never with an exponent.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *hue, std::chars_format::fixed);
    if (ec != std::errc()) return "violet";
    return std::string(buffer, end);
}

std::vector<std::string> accent_preset_texts() {
    std::vector<std::string> texts{Accent{}.setting_text()};
    for (const auto& p : presets) texts.push_back(Accent{p.hue, std::nullopt}.setting_text());
    return texts;
}

namespace {
// Shared by both ways of reading JSON, so a refused text gets the same message in each. `out`
// changes only on success.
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

namespace settings {

Accent Accent::from_theme(ThemeAccent accent) {
    if (!accent.hue) return from_rgb(accent.rgb);
    // A hue past what a float holds (1e400 in a theme file) has no place on the wheel.
    if (!std::isfinite(*accent.hue)) return {};
    return Accent{reduce_hue(*accent.hue), std::nullopt};
}

std::uint32_t Accent::rgb() const {
    if (custom) return *custom & 0xffffff;
    if (!hue) return violet;
    for (const auto& p : presets)
        if (*hue == p.hue) return p.rgb;
    // The accents' own chroma and lift: a custom hue as bright as the presets.
    return colour::from_hue(*hue, 180.0F / 255.0F, 75.0F / 255.0F);
}

namespace {

// Steps the lightness by `step` until `good` holds or it leaves 0..1; bounded
// at 100 steps, after which the clamped lightness is used.
template <typename Good>
colour::Colour search_lightness(float hue, colour::Hsl hsl, float step, Good good) {
    // The search starts at the scheme's own lightness, so a colour that already passes changes in
    // hue alone, and otherwise the first step that passes wins. A colour also comes back when the
    // range runs out, so a result doesn't prove that `good` holds.
    float l = hsl.l;
    for (int i = 0; i < 100; ++i) {
        const colour::Colour built = colour::from_hsl(hue, hsl.s, l);
        if (good(built) || l < 0.0F || l > 1.0F) return built;
        l += step;
    }
    return colour::from_hsl(hue, hsl.s, std::clamp(l, 0.0F, 1.0F));
}

// The direction that lifts a fill away from the text drawn on it.
float away_from(colour::Colour text) {
    using colour::contrast_ratio;
    // White text contrasts more with black, so its fill gets darker; black text makes the fill
    // lighter.
    return contrast_ratio(text, colour::white) > contrast_ratio(text, colour::black) ? 0.01F : -0.01F;
}

}  // namespace

colour::Scheme accent_palette(const Accent& accent, const colour::Scheme& scheme) {
    if (!accent.hue) return scheme;
    const float h = *accent.hue;
    colour::Scheme out = scheme;
    using colour::contrast_ratio;
    out.accent_fill = search_lightness(h, colour::hsl_of(scheme.accent_fill), away_from(scheme.on_accent),
                                       [&](colour::Colour c) { return contrast_ratio(c, scheme.on_accent) >= 4.5F; });
    // The edges are set from the fill as the search left it, so they come after it. With a fill at
    // 0.50, a top edge of 0.55 rises to 0.58 and a bottom edge of 0.45 drops to 0.38. Near the
    // ends the limits win: a fill at 0.90 gets a top edge of 0.92, not 0.98.
    const float lf = colour::hsl_of(out.accent_fill).l;
    const colour::Hsl top = colour::hsl_of(scheme.accent_edge_top);
    out.accent_edge_top = colour::from_hsl(h, top.s, std::min(std::max(top.l, lf + 0.08F), 0.92F));
    const colour::Hsl bottom = colour::hsl_of(scheme.accent_edge_bottom);
    out.accent_edge_bottom = colour::from_hsl(h, bottom.s, std::max(std::min(bottom.l, lf - 0.12F), 0.05F));
    const float text_step = scheme.dark ? 0.01F : -0.01F;
    out.accent_text = search_lightness(h, colour::hsl_of(scheme.accent_text), text_step, [&](colour::Colour c) {
        // The text may be drawn on any of these grounds, so a single one with too little contrast
        // keeps the search going.
        for (colour::Colour ground :
             {scheme.background, scheme.surface, scheme.surface_raised, scheme.surface_sunken, scheme.field})
            if (contrast_ratio(c, ground) < 3.2F) return false;
        return true;
    });
    return out;
}

}  // namespace settings
