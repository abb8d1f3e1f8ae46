// The glass look's widgets: buttons, menu rows, list rows and text helpers.
// Each builder describes one element for the frame being built; colours come
// from `ink` of that frame and the palette passed in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "glass_ui/links.hpp"
#include "glass_ui/widget.hpp"

namespace glass_ui {

// "{id}-group": the hover group an icon button and an icon tile carry.
std::string hover_group_of(std::string_view id);

// An SVG of the glass icon set that neither grows nor shrinks.
Icon glass_icon(std::string name, float size, Hsla colour);

struct Button {
    Box box;
    std::optional<Icon> icon;  // before the label, 8 px from it
    Text label;
};
// Text with an optional icon on an 8% ink fill; no pressed or disabled state.
Button button(std::string id, std::optional<std::string> icon, std::string label, float height,
              const appearance::Palette& palette);

struct IconButton {
    Box box;
    std::optional<FadeLayer> layer;  // none while active
    Icon icon;
};
IconButton icon_button(std::string id, std::string icon, float box_size, float icon_size, float radius, bool active,
                       const appearance::Palette& palette);

// Full ink with the opposite colour for its text.
Button primary_button(std::string id, std::string label, float height, float font_size,
                      const appearance::Palette& palette);

struct MenuItem {
    Box box;
    FadeLayer layer;
    Icon icon;
    Text label;
};
MenuItem menu_item(std::string id, std::string label, std::string icon, bool danger,
                   const appearance::Palette& palette);

struct TickItem {
    Box box;
    FadeLayer layer;
    Text label;
    std::optional<Icon> tick;  // only when checked
};
TickItem tick_item(std::string id, std::string label, bool checked, const appearance::Palette& palette);

struct PopoverOption {
    Box box;
    std::optional<FadeLayer> layer;  // none while disabled
    Text title;
    Text description;
};
// A disabled option is dimmed, never a tab stop and never hovered visibly.
PopoverOption popover_option(std::string id, std::string title, std::string description, bool disabled,
                             const appearance::Palette& palette);

struct IconTile {
    Box box;
    Icon icon;
};
IconTile icon_tile(std::string id, std::string icon, const appearance::Palette& palette);

struct CountPill {
    NavPill pill;  // size, padding, radius, selected fill, text style, hover and ring
    std::optional<Icon> icon;
    Text label;
    std::optional<Text> count;  // decimal, ink at 45%
};
// A home tab: the navigation pill with an optional icon, its label and an optional count.
CountPill count_pill(std::string id, std::optional<std::string> icon, std::string label,
                     std::optional<std::uint64_t> count, bool selected, const appearance::Palette& palette);

// The servers page's row: full width, 12 px corners, children in a line; the
// selected row is filled, any other fills under the pointer.
struct ServerRowBase {
    std::string id;
    bool selected = false;
    std::optional<Hsla> background;  // set when selected
    bool hover_style = false;        // when not selected
    std::optional<Hsla> hover_fill;  // with the hover style
    double gap = 12, padding_x = 12, padding_y = 10, radius = 12;
};
ServerRowBase server_row_base(std::string id, bool selected);

struct ListRow {
    Box box;
    // The selected row's 6% fill stands still unless the row itself is hovered,
    // then the same fill is its hover layer.
    std::optional<Hsla> still_fill;
    std::optional<FadeLayer> layer;
};
ListRow list_row(std::string id, bool selected, bool hovered, const appearance::Palette& palette);

// Title over a detail line; both cut to one line, the block shrinks to any width.
struct TitleBlock {
    Box box;
    Text title;
    Text detail;
    std::optional<Hsla> dot;  // row_title_status's 7 px status dot
};
TitleBlock row_title_detail(std::string title, std::string detail);
struct RowStatus {
    std::uint32_t tone = 0;
    colour::Colour rgb = 0;
    std::string text;
};
TitleBlock row_title_status(std::string title, RowStatus status);

Text muted_text(std::string text);
Text faint_text(std::string text);

struct NoteBox {
    Box box;  // space between: the caller's actions sit at its end
    Text message;
};
NoteBox note_box(std::string message);

struct PageHeading {
    Box box;
    Text title;
    std::optional<Text> subtitle;  // none when empty
};
PageHeading page_heading(std::string title, std::string subtitle);

}  // namespace glass_ui
