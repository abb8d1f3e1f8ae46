// The frame's widgets drawn from the palette's colour set rather than ink:
// large buttons, list entries, tabs, the account chip and the sidebar texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "glass_ui/widget.hpp"

namespace shell {

using glass_ui::Box;
using glass_ui::FadeLayer;
using glass_ui::Plate;
using glass_ui::Text;
using colour::Hsla;

// An rgb value at an alpha as the 0xRRGGBBAA byte it packs to.
Hsla with_alpha(colour::Colour rgb, float alpha);

enum class LargeButtonKind : std::uint8_t { Primary = 0, Secondary = 1, Quiet = 2 };
// Any other byte is drawn as Quiet.
LargeButtonKind large_button_kind(std::uint8_t byte);

struct LargeButton {
    Box box;
    Text text_style;             // the page adds its label in this style
    std::optional<Plate> plate;  // Primary's accent plate
    FadeLayer layer;
};
LargeButton large_button(std::string id, LargeButtonKind kind, const appearance::Palette& palette);

// A Secondary large button with its translated label, glass in both looks;
// the caller adds the click.
struct LabelledButton {
    LargeButton button;
    Text label;
};
LabelledButton labelled_secondary_button(std::string id, std::string_view label, const appearance::Palette& palette);

struct Entry {
    Box box;
    std::optional<Plate> plate;      // the selected entry's
    std::optional<FadeLayer> layer;  // the others' hover plate
    std::optional<Text> label;       // a tab's own label
};
Entry selectable_item(std::string id, bool selected, const appearance::Palette& palette);
Entry tab_button(std::string id, std::string label, bool selected, const appearance::Palette& palette);
// Always raised, brighter while hovered.
Entry chip_button(std::string id, const appearance::Palette& palette);

struct SectionHeader {
    Box box;
    Text label;
};
SectionHeader section_header(std::string label, const appearance::Palette& palette);

struct SidebarText {
    Box box;
    Text name;
    std::optional<Hsla> swatch;  // 6 × 6, square
    Text status;
};
SidebarText sidebar_item_text(std::string name, std::string status, std::optional<Hsla> swatch,
                              const appearance::Palette& palette);

}  // namespace shell
