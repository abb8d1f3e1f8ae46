// The home page's preparation steps, and the phase of the running preparation
// of game data they show.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "colour/colour.hpp"
#include "glass_ui/glass_ui.hpp"

namespace home {

// 0 game files, 1 Java, 2 sounds, 3 prepare. One byte for the whole process,
// written by the preparation job and read by any frame, so it is atomic.
std::uint8_t current_prepare_phase();
void set_prepare_phase(std::uint8_t phase);

inline constexpr std::array<std::string_view, 4> preparation_labels = {"Game files", "Java", "Sounds", "Prepare"};

struct Step {
    enum class State : std::uint8_t { Done, Current, Pending };
    State state = State::Pending;
    std::optional<std::string> check_icon;  // 12 × 12 when done
    float dot = 0;                          // 6 × 6 square otherwise
    colour::Hsla marker;
    float gap = 6;
    glass_ui::TextBlock label;
};
std::array<Step, 4> preparation_steps(std::uint8_t phase, const colour::ColourSet& set);

}  // namespace home
