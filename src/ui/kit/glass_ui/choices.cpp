/*
 * Describes selectable boxes in three shapes, all through choice_box, which settles the fill, the
 * hover fill, the pointer and the tab stop. The public builders pass in their corner radius and
 * ink strengths, then add their own size or padding. The caller supplies the content and decides
 * which choice is selected.
 */
#include "glass_ui/choices.hpp"

#include <utility>

#include "glass_ui/widgets.hpp"

namespace glass_ui {
namespace {

// The two hover behaviours exclude each other: a selected box gets no hover_fill, so pointing at
// it changes nothing here. A rest_ink of nullopt leaves fill unset, which is different from a fill
// at alpha 0.
Box choice_box(std::string id, float radius, bool selected, float selected_ink, std::optional<float> rest_ink,
               float hover_ink, const appearance::Palette& palette) {
    Box box;
    box.id = std::move(id);
    box.radius = radius;
    box.pointing_hand = true;
    if (selected) {
        box.fill = ink(selected_ink);
    } else {
        if (rest_ink) box.fill = ink(*rest_ink);
        box.hover_fill = ink(hover_ink);
    }
    make_tab_stop(box, palette);
    return box;
}

}  // namespace

Box choice_card(std::string id, bool selected, const appearance::Palette& palette) {
    return choice_box(std::move(id), 16, selected, 0.12F, 0.04F, 0.07F, palette);
}

Box choice_row(std::string id, bool selected, const appearance::Palette& palette) {
    Box box = choice_box(std::move(id), 12, selected, 0.11F, std::nullopt, 0.05F, palette);
    box.gap = 16;
    box.padding = {0, 16, 0, 16};
    return box;
}

Box choice_tile(std::string id, bool selected, const appearance::Palette& palette) {
    Box box = choice_box(std::move(id), 15, selected, 0.16F, std::nullopt, 0.07F, palette);
    box.width = 52;
    box.height = 52;
    return box;
}

CheckSlot check_slot(bool checked, colour::Colour colour) {
    CheckSlot slot;
    slot.box.width = 20;
    if (checked) slot.tick = glass_icon("tick-02", 18, colour::hsla_from_rgb(colour));
    return slot;
}

}  // namespace glass_ui
