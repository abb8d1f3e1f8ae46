#include "glass_ui/widget.hpp"

#include <utility>

namespace glass_ui {

std::vector<Shadow> focus_shadows(const FocusRing& ring, bool keyboard_navigation) {
    if (!keyboard_navigation) return {};
    return {{ring.outer, 0.5F, 4}, {ring.inner, 0.5F, 1.5F}};
}

FocusRing focus_ring(const appearance::Palette& palette) { return {palette.accent_text, palette.background}; }

Text styled(std::string text, std::string_view family, float size, std::optional<std::uint16_t> weight,
            std::optional<Hsla> colour) {
    Text t;
    t.text = std::move(text);
    t.family = family;
    t.size = size;
    t.weight = weight;
    t.colour = colour;
    return t;
}

Text text_of(const TextBlock& block) {
    Text text;
    text.text = block.text;
    text.family = block.family.value_or(std::string_view{});
    text.size = block.size;
    text.weight = block.weight;
    text.line_height = block.line_height;
    text.colour = block.colour;
    return text;
}

void make_tab_stop(Box& box, const appearance::Palette& palette) {
    box.tab_stop = true;
    box.focus = focus_ring(palette);
}

}  // namespace glass_ui
