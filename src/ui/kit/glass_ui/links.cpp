/*
 * Describes clickable shells whose selected state is fixed when they are built: a selected one
 * gets a fill, an unselected one gets a hover effect instead. Rows and pills also carry the
 * palette's focus ring.
 */
#include "glass_ui/links.hpp"

namespace glass_ui {

RowSurface row_surface(std::string id, bool selected, float right_padding, const appearance::Palette& palette) {
    RowSurface r;
    r.id = std::move(id);
    r.selected = selected;
    // Insets run top, right, bottom, left, so only the second value varies.
    r.padding = {8, right_padding, 8, 8};
    if (selected) {
        r.fill = ink(0.10F);
    } else {
        // The layer's corner radius repeats RowSurface's default radius of 12; change both
        // together.
        r.hover = HoverFade{12, 0.05F, 0.0F};
    }
    r.ring = focus_ring(palette);
    return r;
}

NavPill nav_pill(std::string id, std::string_view label, bool selected, const appearance::Palette& palette) {
    NavPill p;
    p.id = std::move(id);
    p.selected = selected;
    p.label.family = "Geist";
    p.label.size = 15;
    p.label.line_height = 20;
    p.label.text = std::string(label);
    p.has_label = !label.empty();
    if (selected) {
        p.fill = ink(0.12F);
        p.label.weight = 500;
        p.label.colour = ink(1);
    } else {
        // The weight stays unset here, so an unselected label inherits it.
        p.label.colour = ink(0.7F);
        p.hover_text = ink(1);
    }
    p.ring = focus_ring(palette);
    return p;
}

// Size, line height and family stay unset, so the link takes on those of the text around it.
TextLink text_link(std::string id, std::string_view label) {
    TextLink l;
    l.id = std::move(id);
    l.label.weight = 500;
    l.label.colour = ink(1);
    l.label.text = std::string(label);
    return l;
}

}  // namespace glass_ui
