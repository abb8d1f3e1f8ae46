// The labelled button, the on/off switch, the option strip, the setting row
// and the logo mark: each picks its look (glass or a flat colour theme) from
// the palette, or the setting row from the settings page's flag. Plain data;
// the window draws it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "appearance/appearance.hpp"
#include "blocks/blocks.hpp"
#include "launcher_view/shared/animations.hpp"
#include "glass_ui/links.hpp"
#include "glass_ui/segmented.hpp"
#include "glass_ui/widgets.hpp"
#include "launcher_view/shared/hover.hpp"

namespace launcher_view {

using colour::Hsla;

enum class ButtonKind : std::uint8_t { Primary = 0, Secondary = 1, Quiet = 2 };

struct ThemedButton {
    std::string id;     // also the hover key
    std::string label;  // translated
    ButtonKind kind = ButtonKind::Primary;
    bool glass = false;
    float height = 0;
    float padding_x = 0;
    float radius = 0;
    std::string_view family;
    float font_size = 0;
    float line_height = 0;  // 0: the font's own
    std::uint16_t weight = 500;
    Hsla fill = blocks::clear;
    Hsla text;
    Hsla hover_text;                 // the text colour under the pointer
    std::optional<Hsla> hover_fill;  // glass: the fill under the pointer
    float hover_opacity = 1;         // glass Primary dims itself
    float border_width = 0;          // flat Primary and Secondary: 2 px
    Hsla border = blocks::clear;
    std::vector<blocks::Strip> strips;  // after the wash, top first
    std::optional<Hsla> wash;           // flat: the hover layer's colour
    HoverLayer wash_layer;              // flat: what the layer shows now
    float label_bottom_padding = 0;
    blocks::FocusRing focus;
    float pressed_opacity = 1;
    float pressed_sink = 0;  // px the button sinks while held
};

// The label is an English source text; it is shown translated. `hover` feeds
// the flat look's wash layer; without one the layer is empty.
ThemedButton themed_button(std::string id, std::string_view label, ButtonKind kind,
                           const appearance::Palette& palette, const HoverContext* hover = nullptr);
ThemedButton glass_themed_button(std::string id, std::string label, ButtonKind kind,
                                 const appearance::Palette& palette);

struct ThemedSwitch {
    std::string id;
    bool on = false;
    bool glass = false;  // the glass switch, in `accent` and `on_accent` of the look copy
    Hsla accent = blocks::clear;
    Hsla on_accent = blocks::clear;
    // The flat track and its thumb (unused in the glass look).
    float width = 44, height = 24, border_width = 2;
    Hsla border = blocks::clear;
    Hsla track = blocks::clear;
    Hsla thumb = blocks::clear;
    Hsla thumb_strip = blocks::clear;
    float thumb_size = 16, thumb_top = 2, strip_height = 2;
    float thumb_left = 2;  // from the inner edge of the border, 2 (off) to 22 (on)
    AnimationId slide;
    blocks::FocusRing focus;
};

// The flat switch's slide: 240 ms eased 1 - (1 - t)^5 under the id "{id}"
// and the state, so each change and the first showing slide. It ignores the
// motion setting.
inline constexpr std::chrono::milliseconds switch_slide{240};
float switch_ease(float t);
ThemedSwitch themed_switch(std::string id, bool on, const appearance::Palette& palette, AnimationStore& store);

struct OptionLabel {
    std::string_view value;  // a text option's value
    std::string_view label;  // English
};
// The option strip is the kit's tray (glass or flat by the palette): an
// option is selected when its value equals `selected` byte for byte, and its
// position in the tray is its index in `options`.
glass_ui::Tray themed_segmented_text(std::string_view prefix, std::span<const OptionLabel> options,
                                     std::string_view selected, const appearance::Palette& palette);

// Where a card's leading element (an icon, a swatch) sits: first in the row.
struct LeadingSlot {
    float radius = 0;  // 8 px, clipped, in the settings-cards row
    bool clip = false;
};
// The settings-cards form of a card with a leading element: the element, then
// the glass settings row stripped of its own padding and taking the rest.
struct SettingCardRow {
    float gap = 14, padding_x = 16, padding_y = 12;
    float glass_row_padding = 0;
    float glass_row_grow = 1, glass_row_shrink = 1, glass_row_basis = 0;
};
struct SettingRow {
    bool glass_settings_row = false;  // inside the settings page's sections
    blocks::Card card;
    float min_height = 64, gap = 16, margin_bottom = 8, padding_x = 16, padding_y = 12;
    glass_ui::TextBlock title;  // with a title element: its style, no text
    bool title_element = false;  // the caller's element stands where the title's text would
    std::optional<glass_ui::TextBlock> description;
    std::optional<LeadingSlot> leading;
    std::optional<SettingCardRow> cards_row;  // themed_setting_card inside the settings sections
};
SettingRow themed_setting_row(std::string title, std::optional<std::string> description,
                              const appearance::Palette& palette);
// The same row with a leading element first when `has_leading`.
SettingRow themed_setting_card(std::string title, std::optional<std::string> description, bool has_leading,
                               const appearance::Palette& palette);
// The same row whose title is an element the caller builds.
SettingRow themed_setting_row_element(std::optional<std::string> description, const appearance::Palette& palette);

// A page's title and subtitle: the glass heading in the glass look (only it
// is built), else the flat 36 px title over the "ui" subtitle.
struct PageHeading {
    bool glass = false;
    std::string title, subtitle;  // translated
    std::optional<glass_ui::TextBlock> flat_title, flat_subtitle;
    float gap = 10, subtitle_max_width = 520;
};
PageHeading page_heading_themed(std::string_view title, std::string_view subtitle, const appearance::Palette& palette);

// One caption on a small card.
struct CaptionChip {
    blocks::Card card;
    float padding_y = 8, padding_x = 12;
    glass_ui::TextBlock caption;
};
CaptionChip caption_chip(std::string text, const appearance::Palette& palette);

// The servers page's action row ("server-create", "server-add"): the row
// base with a 16 px glass icon and its label, both in ink at 70 %; the same in
// both looks but for the focus ring's colours.
struct GlassActionRow {
    glass_ui::ServerRowBase base;
    blocks::FocusRing focus;
    glass_ui::Icon icon;
    glass_ui::TextBlock label;
};
GlassActionRow glass_action_row(const appearance::Palette& palette, std::string id, std::string icon,
                                std::string label);

struct LogoRect {
    float left = 0, top = 0, width = 0, height = 0;
    Hsla fill;
    bool operator==(const LogoRect&) const = default;
};
struct LogoMark {
    float size = 0;
    std::array<LogoRect, 5> rects;  // in drawing order
};
LogoMark logo_mark(float size, const appearance::Palette& palette);

}  // namespace launcher_view
