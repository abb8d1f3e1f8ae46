/*
 * Builds panels as plain data: each starts from glass_panel, which sets just the radius, and then
 * gains washes, or a width, padding and shadows.
 */
#include "glass/glass.hpp"
#include "glass_ui/glass_ui.hpp"

namespace glass {

Panel glass_panel(float radius) {
    Panel panel;
    panel.radius = radius;
    return panel;
}

Panel dialog_surface(float radius) {
    Panel panel = glass_panel(radius);
    const float scrim_alpha = glass_ui::look_state().light ? 0.0f : 0.5f;
    // Washes stack in push order, so the ink lies over the scrim, which stays listed even at alpha
    // 0.
    panel.washes.push_back(Wash{colour::hsla_from_rgb(0x07050F, scrim_alpha), radius});
    panel.washes.push_back(Wash{glass_ui::ink(0.06f), radius});
    return panel;
}

Panel glass_card_shadowed(float width) {
    Panel panel = glass_panel(16);
    panel.width = width;
    panel.padding = 6;
    const auto black = colour::hsla_from_rgb(0x000000, 0.1f);
    panel.shadows = {Shadow{0, 10, 15, -3, black}, Shadow{0, 4, 6, -4, black}};
    return panel;
}

}  // namespace glass
