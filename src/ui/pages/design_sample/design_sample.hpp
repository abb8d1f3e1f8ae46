// The design sample page: one fixed page of the type scale, the colour set's
// colours with their contrast, and sample controls in the flat and cut
// shapes over the set's six-band sky. Sample texts only; no state, no input.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour.hpp"

namespace design_sample {

using colour::Colour;

// Shown instead of the normal pages when TORVANE_LAUNCHER_PAGE is exactly
// "specimen".
bool is_specimen_start(std::optional<std::string_view> page);

// An RGB colour with an alpha byte.
struct Rgba {
    Colour rgb = 0;
    std::uint8_t alpha = 255;
    bool operator==(const Rgba&) const = default;
};
// `rgb` at alpha `a`: round(a × 255), clamped.
Rgba at_alpha(Colour rgb, float a);

struct TextStyle {
    std::string_view family;
    std::uint16_t weight = 400;  // 0: inherited
    float size = 0;
    float line_height = 0;  // 0: inherited
    bool operator==(const TextStyle&) const = default;
};
inline constexpr TextStyle mono_caption{"Geist Mono", 0, 11, 17};
inline constexpr TextStyle display{"Bricolage Grotesque Display", 700, 56, 56};
inline constexpr TextStyle heading{"Bricolage Grotesque", 700, 20, 25};
inline constexpr TextStyle body{"Bricolage Grotesque", 500, 14, 20};
inline constexpr TextStyle small{"Bricolage Grotesque", 400, 12, 17};

// The display family from 56 px up, line height round(size × factor).
TextStyle display_text(float size, std::uint16_t weight, float line_height_factor);

struct Text {
    std::string text;
    TextStyle style;
    Rgba colour;
};

struct Swatch {
    std::string name;
    Colour colour = 0;
    Text label;   // in the "night-ui" style
    Text hex;     // "#{:06x}"
    Text ratio;   // "{:.1}:1" against the plate colour
    float contrast = 0;
};

// A control sample: a plain box (8 px corners, matching its row's
// "radius 8" label) or a cut plate at depth 1.
struct Surface {
    bool cut = false;
    float height = 0;
    float radius = 0;
    float padding_x = 16;
    std::optional<float> width;
    std::optional<Rgba> fill;
    std::optional<Rgba> border;
    float border_width = 0;
    Text label;
    bool play_icon = false;
};

struct ControlRow {
    Text caption;  // "radius 8" / "4 px step"
    std::vector<Surface> surfaces;
};

// A status line of the colours card: a 6 × 6 dot and its label.
struct LegendItem {
    Text label;
    Colour dot = 0;
};

struct Card {
    bool glass_panel = false;  // with `glass_on`; else a depth-2 plate
    float radius = 0;
    Rgba fill;
    Rgba border;
    float border_width = 0;
};

struct Page {
    std::array<Colour, 6> sky{};
    std::array<float, 6> band_shares{};
    Colour plate_colour = 0;
    std::vector<Text> texts;     // the left column, top to bottom (weights included)
    std::vector<Swatch> swatches;
    std::array<Text, 6> sky_captions;
    Text controls_caption;                    // heads the controls card
    std::array<ControlRow, 2> control_rows;  // flat, then cut
    Text colours_title;
    Text colours_note;
    // Under the swatches: the Play plate (cut, depth 1), then two square buttons.
    std::vector<Surface> sample_row;
    std::vector<LegendItem> legend;
    Card card;  // every card's background
};

Page specimen_page(const colour::ColourSet& colours, bool glass_on);

}  // namespace design_sample
