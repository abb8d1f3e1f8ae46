// The home page's preparation steps, and the phase of the running preparation
// of game data they show.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "colour/colour.hpp"
#include "glass_ui/glass_ui.hpp"

namespace home {

// 0 game files, 1 Java, 2 sounds, 3 prepare. One byte for the whole process,
// written by the preparation job and read by any frame, so it is atomic.
std::uint8_t current_prepare_phase();
void set_prepare_phase(std::uint8_t phase);

inline constexpr std::array<std::string_view, 4> preparation_labels = {"Game files", "Java", "Sounds", "Prepare"};
// Where each of those steps stands against the running phase.
enum class StepState : std::uint8_t { Done, Current, Ahead };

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

// The time left of a download from a base point (the files done then) to
// now: none until more files are done than at the base and five whole seconds
// have passed; else the rate so far applied to the files still to come.
// Rounded to the nanosecond; none as well when it would not fit a duration.
std::optional<std::chrono::nanoseconds> estimate_remaining(std::chrono::nanoseconds elapsed, std::uint64_t done_at_start,
                                                           std::uint64_t done, std::uint64_t total);
// "about a minute left" up to 60 s, else "about {n} min left", n the minutes rounded up.
std::string time_left_text(std::chrono::duration<double> left);

// What the preparation panel shows, and the estimate's base it keeps.
using Moment = std::chrono::steady_clock::time_point;
struct PanelFacts {
    // The Mojang download: files done and in all; none when none runs.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> figures;
    // The figures before the latest change; none: the bar grows from nothing.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> figures_before;
    std::uint8_t phase = 0;
    std::string pin;  // the Minecraft version the build is made from
    std::string newest_line;
    bool play_waiting = false;
    // The window's preview of the preparing look, with made-up figures.
    bool preview = false;
};
struct EtaBase {
    std::optional<Moment> at;
    std::uint64_t done = 0;
};
struct PreparationPanel {
    std::string line;
    std::optional<float> fraction;  // none: the bar moves without one
    float from = 0;                 // the fraction shown before: the bar grows from it
    std::optional<std::string> time_left;
    std::uint8_t phase = 0;
    bool play_chip = false;
};
// Sets the base at a download's first sight (and again when its count falls:
// a new download began), clears it without one.
PreparationPanel preparation_panel(const PanelFacts& facts, EtaBase& base, Moment now);

// The side, in pixels, of the thumbnail the flat hero's background picture is
// asked for: the window's longer side at its scale, rounded up to a multiple
// of 256 so that small resizes reuse one decode; from 1 to 16384.
std::uint32_t background_side(double width, double height, double scale);

}  // namespace home
