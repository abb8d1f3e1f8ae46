// Row surfaces, navigation pills and text links of the glass look: clickable
// shells that the caller fills and attaches its click action to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "appearance/appearance.hpp"
#include "glass_ui/glass_ui.hpp"
#include "glass_ui/widget.hpp"  // FocusRing, focus_ring

namespace glass_ui {

// The fading layer a hovered element lays under its content.
struct HoverFade {
    float corner_radius = 0;
    float hover_alpha = 0;
    float rest_alpha = 0;
    bool operator==(const HoverFade&) const = default;
};

struct RowSurface {
    std::string id;
    bool selected = false;
    Insets padding;
    float gap = 12;
    float radius = 12;
    std::optional<Hsla> fill;        // ink at 10 % when selected
    std::optional<HoverFade> hover;  // only when not selected
    FocusRing ring;
};
RowSurface row_surface(std::string id, bool selected, float right_padding, const appearance::Palette& palette);

struct NavPill {
    std::string id;
    bool selected = false;
    float height = 36;
    float padding = 14;
    float gap = 6;
    float radius = 10;
    std::optional<Hsla> fill;
    TextBlock label;                    // "Geist" 15 px in a 20 px line
    bool has_label = false;             // an empty label leaves the pill without children
    std::optional<Hsla> hover_text;     // full ink under the pointer, when not selected
    FocusRing ring;
};
NavPill nav_pill(std::string id, std::string_view label, bool selected, const appearance::Palette& palette);

// Underlined while hovered; never a tab stop.
struct TextLink {
    std::string id;
    TextBlock label;
    float underline = 1;
};
TextLink text_link(std::string id, std::string_view label);

}  // namespace glass_ui
