// The application's own two actions, Quit and CloseWindow, and the menus that
// offer them. The window module registers them on the application under
// these names; this part only says what they are.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace launcher_view {

enum class AppAction { Quit, CloseWindow };

inline constexpr std::string_view quit_action_name = "torvane_launcher::Quit";
inline constexpr std::string_view close_window_action_name = "torvane_launcher::CloseWindow";

std::string_view action_name(AppAction action);

// The action registered under `name`, built from a description: whatever
// data comes with it is ignored. None for a name that is not one of ours.
std::optional<AppAction> build_action(std::string_view name, std::string_view data = {});

struct AppMenuItem {
    std::string_view label;
    AppAction action;
};

struct AppMenu {
    std::string_view title;
    AppMenuItem item;
};

// In this order; the texts are the product's name and stay untranslated.
// Neither action has a key binding.
const std::array<AppMenu, 2>& app_menus();

}  // namespace launcher_view
