// The glass side list's instance row menu as plain data: its seven items in
// order with their ids, icons and labels, whether delete may be clicked, and
// where the menu sits beside its row inside the window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

struct RowRect {
    double x = 0, y = 0, width = 0, height = 0;
};

struct RowMenuRequest {
    // The instance's kind byte (0 the game's own instance); none: no instance of that name.
    std::optional<std::uint8_t> kind;
    // Where the side list laid the row out; none: not laid out yet.
    std::optional<RowRect> row;
    bool has_shortcut = false;
    bool armed = false;         // delete clicked once
    bool game_running = false;  // a game runs or is being started
    double viewport_width = 0, viewport_height = 0;
    // The widest label's width in "Geist" 14 px, rounded up; the window measures.
    std::function<double(const std::vector<std::string>& labels)> widest_label;
};

struct RowMenuItem {
    std::string element_id;  // "row-menu-{key}", "row-menu-delete"
    std::string icon;
    std::string label;  // translated
    bool enabled = true;
    bool danger = false;
    bool operator==(const RowMenuItem&) const = default;
};

struct RowMenu {
    double left = 0, top = 0, width = 0;
    std::vector<RowMenuItem> items;
};

enum class RowMenuState : std::uint8_t { Shown, NotYet, Gone };
// Gone: the instance is no longer listed (the caller closes the menu); NotYet:
// the row has no place yet (kept open, nothing drawn this frame).
RowMenuState row_menu(const RowMenuRequest& request, RowMenu& menu);

}  // namespace frame
