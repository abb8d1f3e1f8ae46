// The plain description every widget builder returns: what the window's
// components lay out and paint. Builders hold no state; the page attaches its
// click action to the element with the box's id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour.hpp"
#include "glass_ui/glass_ui.hpp"

namespace glass_ui {

struct Shadow {
    Hsla colour;
    float blur = 0;
    float spread = 0;
    bool operator==(const Shadow&) const = default;
};

// Painted around the focused element only while the keyboard is used to move.
struct FocusRing {
    Hsla outer;  // 4 px
    Hsla inner;  // 1.5 px, painted over the outer
    bool operator==(const FocusRing&) const = default;
};
// The ring's two shadows, in painting order; none while keyboard navigation is off.
std::vector<Shadow> focus_shadows(const FocusRing& ring, bool keyboard_navigation);
// The palette's ring: `accent_text` outside `background`.
FocusRing focus_ring(const appearance::Palette& palette);

struct Border {
    float width = 0;
    Hsla colour;
    bool operator==(const Border&) const = default;
};

// While a button is held it dims and sinks by `sink` px.
struct Pressed {
    float opacity = 1;
    float sink = 0;
    bool operator==(const Pressed&) const = default;
};
inline constexpr Pressed pressed_opacity_85{0.85F, 1};

// A rounded rectangle given an edge, standing in for a glass plate of `depth`.
struct Plate {
    std::uint8_t depth = 0;
    Hsla fill;
    std::optional<Border> edge;
    bool operator==(const Plate&) const = default;
};

// A layer over the whole element whose fill fades in over the "quick" motion
// while hovered and out during the 150 ms after the pointer leaves. `colour` is
// the fill at the end of the fade; a plate layer draws a plate of that fill.
// `fade` names the fade the element kind takes on the way there (an ink tint
// of the option rows, an ink delta of the icon buttons and rows, an RGB wash
// of the large buttons, a plate of the lists); `factor` is the alpha the wash
// and row plates halve.
struct FadeLayer {
    enum class Fade : std::uint8_t { Colour, Ink, Icon, Wash, WashScaled, Plate, Row };
    float radius = 0;
    Hsla colour;
    std::optional<std::uint8_t> plate_depth;
    Fade fade = Fade::Colour;
    float factor = 0;
    bool operator==(const FadeLayer&) const = default;
};

struct Icon {
    std::string name;  // served at "icons/glass/{name}.svg"
    float size = 0;
    Hsla colour;
    // The colour while the element's hover group is hovered.
    std::optional<Hsla> group_hover_colour;
    bool operator==(const Icon&) const = default;
};

// One run of text with the style it is drawn in.
struct Text {
    std::string text;
    std::string_view family;  // empty: the surrounding family
    float size = 0;
    std::optional<std::uint16_t> weight;  // none: inherited
    float line_height = 0;                // 0: the font's own
    std::optional<Hsla> colour;
    std::optional<Hsla> hover_colour;
    bool one_line = false;  // no wrapping, cut with "…"
    float max_width = 0;    // 0: none
    Insets margin;
    bool operator==(const Text&) const = default;
};
// A run in `family` at `size`; weight and colour as given, else inherited.
Text styled(std::string text, std::string_view family, float size, std::optional<std::uint16_t> weight = {},
            std::optional<Hsla> colour = {});
// A text block of the look's helpers as a run.
Text text_of(const TextBlock& block);

// The frame every interactive widget shares.
struct Box {
    std::string id;  // the element's objectName
    std::optional<float> width;
    std::optional<float> height;
    bool fill_width = false;  // 100% of the parent
    float min_width = 0;
    bool grows = false;  // grow 1 shrink 1 basis 0; else keeps its content size
    Insets padding;
    Insets margin;
    float gap = 0;
    float row_gap = 0;  // between wrapped lines
    float radius = 0;
    std::optional<Hsla> fill;
    std::optional<Hsla> hover_fill;
    std::optional<Border> border;
    float opacity = 1;
    std::optional<float> hover_opacity;
    std::optional<Pressed> pressed;
    bool pointing_hand = false;
    bool tab_stop = false;  // focusable, tab index 0
    std::optional<FocusRing> focus;
    bool tracks_hover = false;  // reports to the hover tracker under `id`
    std::string hover_group;    // empty: none
    bool operator==(const Box&) const = default;
};

// A box made a tab stop with the palette's focus ring.
void make_tab_stop(Box& box, const appearance::Palette& palette);

}  // namespace glass_ui
