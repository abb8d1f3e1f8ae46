/*
 * Converts the two actions to their registered names and back, and holds the constant menu table.
 */
#include "launcher_view/shell/app_menus.hpp"

namespace launcher_view {

std::string_view action_name(AppAction action) {
    // Any value but Quit gets the close-window name, so a new action needs a case here and in
    // build_action.
    return action == AppAction::Quit ? quit_action_name : close_window_action_name;
}

std::optional<AppAction> build_action(std::string_view name, std::string_view) {
    if (name == quit_action_name) return AppAction::Quit;
    if (name == close_window_action_name) return AppAction::CloseWindow;
    return std::nullopt;
}

const std::array<AppMenu, 2>& app_menus() {
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<AppMenu, 2> menus{{
        {"Lumeric Launcher", {"Quit Lumeric Launcher", AppAction::Quit}},
        {"Window", {"Close Window", AppAction::CloseWindow}},
    }};
    return menus;
}

}  // namespace launcher_view
