/*
 * Builds the partial styles that the header's helpers put into an element's state slots; each
 * function sets just the fields it is about and leaves the others empty, so the element keeps its
 * own values there.
 */
#include "page_style/page_style.hpp"

#include <algorithm>
#include <cmath>

#include "glass_ui/glass_ui.hpp"

namespace page_style {

PartialStyle tint(float ink_alpha) { return fill(glass_ui::ink(ink_alpha)); }

PartialStyle tint_full_ink(float ink_alpha) {
    auto style = tint(ink_alpha);
    style.text_colour = glass_ui::ink(1);
    return style;
}

PartialStyle full_ink_text() { return text(glass_ui::ink(1)); }

PartialStyle fill(Hsla background) {
    PartialStyle style;
    style.background = background;
    return style;
}

PartialStyle text(Hsla colour) {
    PartialStyle style;
    style.text_colour = colour;
    return style;
}

PartialStyle border(Hsla colour) {
    PartialStyle style;
    style.border_colour = colour;
    return style;
}

PartialStyle opacity(float value) {
    PartialStyle style;
    style.opacity = value;
    return style;
}

Hsla rgb_with_alpha(std::uint32_t rgb, std::uint8_t alpha_byte) {
    return colour::hsla_from_rgb(rgb, static_cast<float>(alpha_byte) / 255.0F);
}

// Triples before rounding: 0.05 gives 38.25, so 38, while 0.5 gives 383 and is capped, since a
// float above 255 does not fit the byte cast.
std::uint8_t tripled_alpha_byte(float alpha) {
    const float byte = std::round(3.0F * std::clamp(alpha, 0.0F, 1.0F) * 255.0F);
    return static_cast<std::uint8_t>(std::min(byte, 255.0F));
}

PartialStyle window_button(const WindowButtonColours& colours, int kind) {
    // Any kind but 2 gets just a background; the text colour changes for close alone.
    if (kind != 2) return fill(colours.button);
    auto style = fill(colours.close);
    style.text_colour = colours.close_text;
    return style;
}

}  // namespace page_style
