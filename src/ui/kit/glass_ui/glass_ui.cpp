/*
 * Holds the look of the current frame for each thread and derives colours, text blocks and small
 * measures from it. set_frame_look copies the palette's flags in, and ink() and the status colours
 * read them on every call. Values already returned keep their old colours when the look changes,
 * so elements have to be rebuilt after it. Before the first frame the light flag is off, so ink is
 * white.
 */
#include "glass_ui/glass_ui.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace glass_ui {
namespace {

Hsla by_look(colour::Colour light, colour::Colour dark) {
    return colour::hsla_from_rgb(look_state().light ? light : dark);
}

}  // namespace

// Each thread has its own state: a look set on one thread is not seen by builders that run on
// another.
LookState& look_state() {
    thread_local LookState state;
    return state;
}

// settings_cards_on is not touched here, so it keeps its value from frame to frame.
void set_frame_look(const appearance::Palette& palette) {
    LookState& state = look_state();
    state.glass_on = palette.glass;
    state.light = !palette.dark;
    state.look = palette.look;
}

// Stores the default look on first use, so later calls return the same object. The reference
// points into the thread's state, which set_frame_look overwrites; don't hold it across frames.
const colour::GlassLook& look_copy() {
    LookState& state = look_state();
    if (!state.look) state.look = colour::accent_surface();
    return *state.look;
}

Hsla ink(float alpha) {
    const Hsla base = look_state().light ? colour::hsla_from_rgb(0x100a1f) : Hsla{0, 0, 1, 1};
    return base.faded(alpha);
}

Hsla success_colour() { return by_look(0x15803d, 0x4ade80); }
Hsla warning_colour() { return by_look(0xb45309, 0xf2c46b); }
Hsla danger_colour() { return by_look(0xdc2626, 0xff8a8a); }
Hsla scrim_colour() { return colour::hsla_from_rgb(0x07050f).faded(look_state().light ? 0.2F : 0.5F); }

colour::Colour cosmetic_slot_colour(std::string_view slot) {
    static constexpr std::array<std::pair<std::string_view, colour::Colour>, 9> slots = {{
        {"head", 0xf2a13b},
        {"back", 0x7cc46a},
        {"aura", 0xff7aa8},
        {"torso", 0x3bb8c4},
        {"trail", 0xff7aa8},
        {"emote", 0x5b8cff},
        {"shoulder", 0xb07cff},
        {"name_tag", 0xc9c4d8},
        {"companion", 0xb07cff},
    }};
    // The match is exact and case-sensitive: "Head" falls through to the default accent.
    for (const auto& [name, rgb] : slots)
        if (name == slot) return rgb;
    return colour::default_accent;
}

// For example, 14 px at 1.4 is 19.6 and gives 20.
float rounded_line_height(float size, float factor) { return std::round(size * factor); }

TextBlock ink_text(float size, std::uint16_t weight, float alpha, std::string text) {
    TextBlock block;
    block.size = size;
    block.line_height = rounded_line_height(size, 1.4F);
    block.family = "Geist";
    block.weight = weight;
    block.colour = ink(alpha);
    block.text = std::move(text);
    return block;
}

TextBlock ink_note(std::string text) {
    TextBlock block = ink_text(14, 400, 0.6F, std::move(text));
    // Replaces the 20 px that ink_text works out for 14 px text.
    block.line_height = 21;
    block.padding = {40, 12, 40, 12};
    return block;
}

// Only tone 3 reads rgb. Tones above 4 get the same faint ink as 4.
Hsla status_dot(std::uint8_t tone, colour::Colour rgb) {
    switch (tone) {
        case 0: return success_colour();
        case 1:
        case 2: return warning_colour();
        case 3: return colour::hsla_from_rgb(rgb);
        default: return ink(0.35F);
    }
}

ProgressTrack progress_track(float fraction, colour::Colour rgb) {
    // NaN counts as nothing done.
    const float f = fraction > 0 ? std::min(fraction, 1.0F) : 0.0F;
    return {ink(0.12F), colour::hsla_from_rgb(rgb), f};
}

Hsla text_input_fill(bool focused, bool error) {
    // An error wins over focus, so a focused field with an error stays red.
    if (error) return colour::hsla_from_rgb(0xff6b6b, 31.0F / 255.0F);
    return ink(focused ? 0.11F : 0.07F);
}

std::uint32_t screenshot_thumbnail_size(float window_scale) {
    // NaN counts as scale 1.
    const float scale = window_scale > 1.0F ? window_scale : 1.0F;
    // The cap is applied before the cast because converting a float too large for the integer type
    // is undefined. At scale 1.25 the edge is 450, and rounding up to a multiple of 256 gives 512;
    // at scale 2, 720 gives 768.
    auto size = static_cast<std::uint32_t>(std::min(std::ceil(scale * 360.0F), 16384.0F));
    size = (size + 255) / 256 * 256;
    return std::clamp<std::uint32_t>(size, 1, 16384);
}

}  // namespace glass_ui
