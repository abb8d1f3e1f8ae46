/*
 * Builds text blocks from the named styles. The flat builder leaves family, weight and colour
 * alone where the style does not call for a change, while the glass builder sets all three. Small
 * labels choose between the looks by the shared look state at the moment of the call.
 */
#include "type_scale/type_scale.hpp"

namespace type_scale {

glass_ui::TextBlock apply_type_style(const TypeStyle& style, std::string text) {
    glass_ui::TextBlock block;
    block.size = style.size;
    block.line_height = glass_ui::rounded_line_height(style.size, style.line_height);
    // Mono is tested first, so a mono style keeps its family at 20 px and above too.
    if (style.mono) block.family = "Geist Mono";
    else if (style.size >= 20.0F) block.family = "Bricolage Grotesque";
    // Never bolder than 500: the two heavy styles are drawn through display_text.
    if (style.weight >= 500) block.weight = 500;
    block.text = std::move(text);
    return block;
}

glass_ui::TextBlock display_text(const TypeStyle& style, colour::Hsla colour, std::string text) {
    glass_ui::TextBlock block;
    block.size = style.size;
    block.line_height = glass_ui::rounded_line_height(style.size, style.line_height);
    block.family = style.size >= 56.0F ? "Bricolage Grotesque Display" : "Bricolage Grotesque";
    block.weight = style.weight;
    block.colour = colour;
    block.text = std::move(text);
    return block;
}

glass_ui::TextBlock micro_label_owned(std::string text) {
    if (glass_ui::look_state().glass_on) {
        glass_ui::TextBlock block = glass_ui::ink_text(13, 500, 0.7F, std::move(text));
        // 13 px times 1.5, set directly instead of through rounded_line_height, which the flat
        // branch uses.
        block.line_height = 19.5F;
        return block;
    }
    return apply_type_style(micro, std::move(text));
}

glass_ui::TextBlock micro_label(std::string_view text) { return micro_label_owned(std::string(text)); }

}  // namespace type_scale
