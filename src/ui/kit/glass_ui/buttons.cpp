/*
 * Turns an id, texts and sizes into plain button descriptions: a box, an icon or label, and the
 * colours they take at rest and under the pointer. Colours come from ink(), which reads the
 * thread's look when the builder runs, so set_frame_look has to come first in a frame. The palette
 * is used here only for make_tab_stop.
 */
#include <utility>

#include "glass_ui/widgets.hpp"

namespace glass_ui {

// The suffix sets the group's name apart from the element's own id: "close" gives "close-group".
std::string hover_group_of(std::string_view id) { return std::string(id) + "-group"; }

Icon glass_icon(std::string name, float size, Hsla colour) { return Icon{std::move(name), size, colour, {}}; }

Button button(std::string id, std::optional<std::string> icon, std::string label, float height,
              const appearance::Palette& palette) {
    Button b;
    b.box.id = std::move(id);
    b.box.height = height;
    b.box.padding = {0, 14, 0, 14};
    b.box.gap = 8;
    b.box.radius = 10;
    b.box.fill = ink(0.08F);
    b.box.hover_fill = ink(0.14F);
    b.box.pointing_hand = true;
    make_tab_stop(b.box, palette);
    if (icon) b.icon = glass_icon(std::move(*icon), 16, ink(1));
    b.label = styled(std::move(label), "Geist", 14, 500, ink(1));
    return b;
}

IconButton icon_button(std::string id, std::string icon, float box_size, float icon_size, float radius, bool active,
                       const appearance::Palette& palette) {
    IconButton b;
    // The group name is read from id, so this has to come before id is moved into the box.
    b.box.hover_group = hover_group_of(id);
    b.box.id = std::move(id);
    b.box.width = box_size;
    b.box.height = box_size;
    b.box.radius = radius;
    b.box.pointing_hand = true;
    b.box.tracks_hover = true;
    make_tab_stop(b.box, palette);
    // An active button has a constant fill. An inactive one has no fill of its own and shows the
    // pointer through a fading layer and an icon that goes from ink 0.65 to full.
    if (active) {
        b.box.fill = ink(0.12F);
        b.icon = glass_icon(std::move(icon), icon_size, ink(1));
    } else {
        b.layer = FadeLayer{radius, ink(0.08F), {}, FadeLayer::Fade::Icon};
        b.icon = glass_icon(std::move(icon), icon_size, ink(0.65F));
    }
    b.icon.group_hover_colour = ink(1);
    return b;
}

Button primary_button(std::string id, std::string label, float height, float font_size,
                      const appearance::Palette& palette) {
    Button b;
    b.box.id = std::move(id);
    b.box.height = height;
    b.box.padding = {0, 16, 0, 16};
    b.box.gap = 8;
    b.box.radius = 10;
    b.box.fill = ink(1);
    // Ink at 1 leaves no stronger fill to turn to, so the pointer shows as a drop in opacity.
    b.box.hover_opacity = 0.9F;
    b.box.pointing_hand = true;
    make_tab_stop(b.box, palette);
    // The fill's opposite: white on the light look's ink, ink on white.
    const Hsla text = look_state().light ? Hsla{0, 0, 1, 1} : colour::hsla_from_rgb(0x100a1f);
    b.label = styled(std::move(label), "Geist", font_size, 500, text);
    return b;
}

}  // namespace glass_ui
