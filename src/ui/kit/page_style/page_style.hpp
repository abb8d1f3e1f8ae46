// The pages' state styles: each helper fills one state slot of an element
// (hover, group hover, files dragged over it) with one partial style and
// hands the element back, so the calls chain while a page builds its
// elements. A slot holds one style: a second call on it replaces the first
// whole. Colours by `ink` follow the look of the frame being built. The
// focus ring and the pressed dimming are `glass_ui::focus_shadows` and
// `glass_ui::pressed_opacity_85`.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "colour/colour.hpp"

namespace page_style {

using colour::Hsla;

struct Underline {
    float thickness = 1;
    std::optional<Hsla> colour;  // none: the text's own colour
    bool wavy = false;
    bool operator==(const Underline&) const = default;
};

// Only what is set replaces the element's own value while the state holds.
struct PartialStyle {
    std::optional<Hsla> background;
    std::optional<Hsla> text_colour;
    std::optional<Hsla> border_colour;
    std::optional<float> opacity;
    std::optional<Underline> underline;
    std::optional<float> top;  // px; negative moves the element up
    std::optional<float> width;
    std::optional<float> margin_right;
    bool operator==(const PartialStyle&) const = default;
};

struct GroupHover {
    std::string group;  // the name the hovered element carries
    PartialStyle style;
    bool operator==(const GroupHover&) const = default;
};

struct States {
    std::optional<PartialStyle> hover;
    std::optional<GroupHover> group_hover;
    // Only while files from the system are dragged over the element.
    std::optional<PartialStyle> file_drag_over;
    bool operator==(const States&) const = default;
};

// An element with its state slots in `states`.
template <class E>
concept Stateful = requires(E& e) { requires std::same_as<decltype(e.states), States>; };

// The title bar's window buttons: kind 0 minimise, 1 maximise, 2 close.
struct WindowButtonColours {
    Hsla button;
    Hsla close;
    Hsla close_text;
};

// ---- The partial styles ----
PartialStyle tint(float ink_alpha);  // background `ink`(alpha)
PartialStyle tint_full_ink(float ink_alpha);  // and the text in `ink`(1)
PartialStyle full_ink_text();                 // the text in `ink`(1)
PartialStyle fill(Hsla background);
PartialStyle text(Hsla colour);
PartialStyle border(Hsla colour);
PartialStyle opacity(float value);
// 0xRRGGBB at `alpha_byte` / 255.
Hsla rgb_with_alpha(std::uint32_t rgb, std::uint8_t alpha_byte);
// The resting border's alpha byte round(a × 255) made three times stronger, at most 255.
std::uint8_t tripled_alpha_byte(float alpha);
PartialStyle window_button(const WindowButtonColours& colours, int kind);

// ---- The helpers ----
template <Stateful E>
E on_hover(E element, PartialStyle style) {
    element.states.hover = std::move(style);
    return element;
}
template <Stateful E>
E on_group_hover(E element, std::string group, PartialStyle style) {
    element.states.group_hover = GroupHover{std::move(group), std::move(style)};
    return element;
}
template <Stateful E>
E on_file_drag(E element, PartialStyle style) {
    element.states.file_drag_over = std::move(style);
    return element;
}

template <Stateful E> E hover_tint_5(E e) { return on_hover(std::move(e), tint(0.05F)); }
template <Stateful E> E hover_tint_6(E e) { return on_hover(std::move(e), tint(0.06F)); }
template <Stateful E> E hover_tint_7(E e) { return on_hover(std::move(e), tint(0.07F)); }
template <Stateful E> E hover_tint_8(E e) { return on_hover(std::move(e), tint(0.08F)); }
template <Stateful E> E hover_tint_9(E e) { return on_hover(std::move(e), tint(0.09F)); }
template <Stateful E> E hover_tint_10(E e) { return on_hover(std::move(e), tint(0.10F)); }
template <Stateful E> E hover_tint_11(E e) { return on_hover(std::move(e), tint(0.11F)); }
template <Stateful E> E hover_tint_12(E e) { return on_hover(std::move(e), tint(0.12F)); }
template <Stateful E> E hover_tint_14(E e) { return on_hover(std::move(e), tint(0.14F)); }
template <Stateful E> E hover_tint_5_full_ink(E e) { return on_hover(std::move(e), tint_full_ink(0.05F)); }
template <Stateful E> E hover_tint_6_full_ink(E e) { return on_hover(std::move(e), tint_full_ink(0.06F)); }
template <Stateful E> E hover_full_ink(E e) { return on_hover(std::move(e), full_ink_text()); }
template <Stateful E> E hover_text_colour(E e, Hsla colour) { return on_hover(std::move(e), text(colour)); }
template <Stateful E> E hover_fill(E e, Hsla colour) { return on_hover(std::move(e), fill(colour)); }
template <Stateful E>
E hover_fill_and_text(E e, Hsla background, Hsla text_colour) {
    auto style = fill(background);
    style.text_colour = text_colour;
    return on_hover(std::move(e), std::move(style));
}
template <Stateful E> E hover_fill_indigo(E e) { return on_hover(std::move(e), fill(colour::hsla_from_rgb(0x4752c4))); }
template <Stateful E> E hover_shade_20(E e) { return on_hover(std::move(e), fill(Hsla{0, 0, 0, 0.2F})); }
template <Stateful E> E hover_tint_rgb(E e, std::uint32_t rgb) { return on_hover(std::move(e), fill(rgb_with_alpha(rgb, 0x42))); }
template <Stateful E> E hover_danger_tint(E e) { return on_hover(std::move(e), fill(rgb_with_alpha(0xff6b6b, 0x1f))); }
template <Stateful E> E hover_border_colour(E e, Hsla colour) { return on_hover(std::move(e), border(colour)); }
template <Stateful E>
E hover_border_triple(E e, std::uint32_t rgb, float alpha) {
    return on_hover(std::move(e), border(rgb_with_alpha(rgb, tripled_alpha_byte(alpha))));
}
template <Stateful E> E hover_opacity_80(E e) { return on_hover(std::move(e), opacity(0.8F)); }
template <Stateful E> E hover_opacity_85(E e) { return on_hover(std::move(e), opacity(0.85F)); }
template <Stateful E> E hover_opacity_90(E e) { return on_hover(std::move(e), opacity(0.9F)); }
template <Stateful E> E hover_opacity_92(E e) { return on_hover(std::move(e), opacity(0.92F)); }
template <Stateful E>
E hover_underline(E e) {
    PartialStyle style;
    style.underline = Underline{};
    return on_hover(std::move(e), std::move(style));
}
template <Stateful E>
E hover_window_button(E e, const WindowButtonColours& colours, int kind) {
    return on_hover(std::move(e), window_button(colours, kind));
}

template <Stateful E>
E group_hover_lift(E e, std::string group) {
    PartialStyle style;
    style.top = -2;
    return on_group_hover(std::move(e), std::move(group), std::move(style));
}
template <Stateful E> E group_hover_text_colour(E e, std::string group, Hsla colour) {
    return on_group_hover(std::move(e), std::move(group), text(colour));
}
template <Stateful E> E group_hover_fill_sky(E e, std::string group) {
    return on_group_hover(std::move(e), std::move(group), fill(colour::hsla_from_rgb(0x8fe3fd)));
}
// While the group is hovered the element takes 36 px, an 8 px right margin and full opacity.
template <Stateful E>
E group_hover_reveal(E e, std::string group) {
    PartialStyle style;
    style.width = 36;
    style.margin_right = 8;
    style.opacity = 1;
    return on_group_hover(std::move(e), std::move(group), std::move(style));
}

template <Stateful E> E drag_over_tint_10(E e) { return on_file_drag(std::move(e), tint(0.10F)); }
template <Stateful E> E drag_over_tint_6(E e) { return on_file_drag(std::move(e), tint(0.06F)); }
template <Stateful E>
E drag_over_fill_and_border(E e, Hsla border_colour, Hsla background) {
    auto style = fill(background);
    style.border_colour = border_colour;
    return on_file_drag(std::move(e), std::move(style));
}
template <Stateful E> E drag_over_border(E e, Hsla colour) { return on_file_drag(std::move(e), border(colour)); }

}  // namespace page_style
