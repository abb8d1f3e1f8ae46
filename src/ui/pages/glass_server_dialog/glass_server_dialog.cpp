/*
 * Fills in plain descriptions of a server tab pill and a difficulty option, each with a click
 * handler that changes the servers view and redraws it. Both handlers hold the view weakly, so a
 * click that comes after the view is gone does nothing.
 */
#include "glass_server_dialog/glass_server_dialog.hpp"

#include <fmt/format.h>

#include "i18n/i18n.hpp"

namespace glass_server_dialog {

ServerTabPill server_tab_pill(const ServerTabEntry& entry, std::uint8_t open_tab, const appearance::Palette& palette,
                              std::weak_ptr<launcher_view::ServersView> view) {
    ServerTabPill out;
    // The id keeps the English label whatever the language shown.
    out.pill = glass_ui::nav_pill(fmt::format("server-tab-{}", entry.label), i18n::translate(entry.label),
                                  entry.tab == open_tab, palette);
    // Copies the tab number, since `entry` is a reference that need not outlive this call. The
    // redraw comes last, after both changes.
    out.click = [view, tab = entry.tab] {
        if (auto target = view.lock()) {
            target->set_server_tab(tab);
            target->clear_armed_key();
            target->redraw();
        }
    };
    return out;
}

// A `chosen` that equals no entry's value leaves all the options unselected. Only unselected
// options get a hover colour.
DifficultyOption difficulty_option(const Difficulty& entry, std::string_view chosen, const appearance::Palette& palette,
                                   std::weak_ptr<launcher_view::ServersView> view) {
    DifficultyOption o;
    o.id = fmt::format("create-difficulty-{}", entry.value);
    o.selected = entry.value == chosen;
    o.label.family = "Geist";
    o.label.size = 14;
    o.label.text = std::string(i18n::translate(entry.label));
    if (o.selected) {
        o.fill = glass_ui::ink(0.14F);
        o.label.weight = 500;
        o.label.colour = glass_ui::ink(1);
    } else {
        o.label.colour = glass_ui::ink(0.65F);
        o.hover_text = glass_ui::ink(1);
    }
    o.ring = glass_ui::focus_ring(palette);
    // `value` is a view, not a copy of the characters, so they must outlive the handler; the
    // string literals of `difficulties` do.
    o.click = [view, value = entry.value] {
        if (auto target = view.lock()) {
            target->set_create_difficulty(value);
            target->redraw();
        }
    };
    return o;
}

}  // namespace glass_server_dialog
