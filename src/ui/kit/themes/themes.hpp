// The launcher's built-in themes: a sky and an accent, and for a full theme a
// pair of colour sets that switch the window to the flat look.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "colour/colour.hpp"
#include "settings/accent.hpp"

namespace themes {

struct LauncherTheme {
    settings::ThemeAccent accent;
    std::string_view id;
    std::string_view name;
    std::array<colour::Colour, 6> sky{};
    // Both present or both absent.
    std::optional<colour::ColourSet> dark_set;
    std::optional<colour::ColourSet> light_set;
};

// The records live for the whole run; ids match byte for byte.
const LauncherTheme* find_theme(std::optional<std::string_view> id);
// In the order of the themes page, after the default (which has no record).
std::span<const LauncherTheme> all_themes();

}  // namespace themes
