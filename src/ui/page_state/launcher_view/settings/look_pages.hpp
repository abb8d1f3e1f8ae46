// What the language row and the look controls keep between frames: whether the
// language menu is open, the press that last closed it, the dragged track and
// where the tracks were laid out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace launcher_view {

struct LanguageMenuState {
    bool open = false;
    // The press that last closed the glass menu from outside, so the click
    // that ends that same press on the button does not reopen it.
    bool outside_press = false;
    float press_x = 0, press_y = 0;
};

enum class LookSliderKind : std::uint8_t { Glass = 0, Blur = 1, Hue = 2 };

// A track's box in window px, as the last layout placed it.
struct TrackBounds {
    bool laid_out = false;
    float left = 0, width = 0;
};

struct LookSliderState {
    std::optional<LookSliderKind> dragged;  // a look track (glass or blur)
    bool hue_dragging = false;
    std::array<TrackBounds, 3> bounds;  // glass, blur, hue; written after layout
};

struct LookPagesState {
    LanguageMenuState language_menu;
    LookSliderState sliders;
    // The last failed picture import, shown under the background chooser.
    std::optional<std::string> picture_error;
    // The glass Settings page's custom colour strip, opened by its swatch.
    bool custom_colour_open = false;
};

}  // namespace launcher_view
