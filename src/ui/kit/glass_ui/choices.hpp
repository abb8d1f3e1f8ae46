// The instance dialogs' choices as plain descriptions: a large card (kinds,
// loaders, start-from), a list row (Minecraft and game versions) and a 52 px
// tile (icons and colours), each a tab stop with the palette's ring and the
// pointing hand; a selected one keeps its fill under the pointer.
#pragma once

#include <optional>
#include <string>

#include "glass_ui/widget.hpp"

namespace glass_ui {

// 16 px corners on ink 12 % when selected, else 4 % turning 7 % under the pointer.
Box choice_card(std::string id, bool selected, const appearance::Palette& palette);
// 16 px gap and side padding, 12 px corners, ink 11 % when selected, else bare
// turning 5 % under the pointer.
Box choice_row(std::string id, bool selected, const appearance::Palette& palette);
// 52 px square, 15 px corners, ink 16 % when selected, else bare turning 7 % under the pointer.
Box choice_tile(std::string id, bool selected, const appearance::Palette& palette);
// The 20 px slot of a choice row's tick: "tick-02" at 18 px in `colour` when
// checked, empty otherwise, so ticked and unticked rows line up.
struct CheckSlot {
    Box box;
    std::optional<Icon> tick;
};
CheckSlot check_slot(bool checked, colour::Colour colour);

}  // namespace glass_ui
