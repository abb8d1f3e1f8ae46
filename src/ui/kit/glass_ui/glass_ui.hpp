// The glass look's colour and text helpers. They read the rendering thread's
// look flags instead of taking the palette, so any element can be built
// without passing the palette around.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "appearance/appearance.hpp"
#include "colour/colour.hpp"

namespace glass_ui {

using colour::Hsla;

// The look state of the current thread; all off until the first frame sets it.
struct LookState {
    bool light = false;
    bool glass_on = false;
    std::optional<colour::GlassLook> look;
    bool settings_cards_on = false;
};

LookState& look_state();
// What the root render copies in at the start of every frame.
void set_frame_look(const appearance::Palette& palette);
// The look copy, the default look when no frame has set one yet.
const colour::GlassLook& look_copy();

// 0x100a1f in a light look, white in a dark one, at `alpha`.
Hsla ink(float alpha);
Hsla success_colour();
Hsla warning_colour();
Hsla danger_colour();
Hsla scrim_colour();
// A shop slot's colour by its exact name; violet for any other.
colour::Colour cosmetic_slot_colour(std::string_view slot);

struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const Insets&) const = default;
};

// A block of text as the window lays it out; unset fields inherit.
struct TextBlock {
    float size = 0;         // px
    float line_height = 0;  // px
    std::optional<std::string_view> family;
    std::optional<std::uint16_t> weight;
    std::optional<Hsla> colour;
    Insets padding;
    std::string text;
};

// Line heights are whole pixels, halves away from zero.
float rounded_line_height(float size, float factor);

// "Geist" at `size` and `weight` in ink at `alpha`, line height round(size × 1.4).
TextBlock ink_text(float size, std::uint16_t weight, float alpha, std::string text = {});
// The empty-state note of the home tabs.
TextBlock ink_note(std::string text);

// A 7 px round dot: 0 success, 1 and 2 warning, 3 the given colour, 4 ink at 0.35.
Hsla status_dot(std::uint8_t tone, colour::Colour rgb);

// A 4 px track of ink at 0.12 with a bar of `fraction` (clamped to 0..1) of its width.
struct ProgressTrack {
    Hsla track;
    Hsla bar;
    float fraction = 0;
};
ProgressTrack progress_track(float fraction, colour::Colour rgb);

// The fill of an input: the shared text field's, red-tinted with an error.
Hsla text_input_fill(bool focused, bool error);

// The sharp thumbnail edge a screenshot tile asks for at a window scale:
// 360 logical px, rounded up to a multiple of 256, 1 to 16384.
std::uint32_t screenshot_thumbnail_size(float window_scale);

}  // namespace glass_ui
