/*
 * Describes the shell's buttons, list entries and headings as plain values, taking the colours
 * from the palette passed in. Builders set the size and text, choose a plate or a fading layer for
 * the state, and the clickable ones finish through interactive. Nothing is kept between calls, so
 * a changed palette or selection needs a new build.
 */
#include "shell/shell.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "i18n/i18n.hpp"
#include "type_scale/type_scale.hpp"

namespace shell {
namespace {

const colour::ColourSet& set_of(const appearance::Palette& palette) { return palette.colours; }

Hsla opaque(colour::Colour rgb) { return colour::hsla_from_rgb(rgb); }

// Shared by the four clickable builders; section headers and sidebar text skip it and so get no
// hand cursor or tab stop from here.
void interactive(Box& box, const appearance::Palette& palette) {
    box.pointing_hand = true;
    box.tracks_hover = true;
    glass_ui::make_tab_stop(box, palette);
}

// The edge is half as strong again as the usual hover_mix border; with_alpha caps it, so a
// hover_mix of 0.8 gives 1 and not 1.2.
Plate selected_plate(std::uint8_t depth, const colour::ColourSet& set) {
    return {depth, with_alpha(set.card_tint, set.card_mix), glass_ui::Border{1, with_alpha(set.edge, set.hover_mix * 1.5F)}};
}

// Uses the selected plate's tint at half its strength, so a hovered entry stays fainter than a
// selected one.
FadeLayer hover_plate(std::uint8_t depth, const colour::ColourSet& set) {
    return {0, with_alpha(set.card_tint, set.card_mix * 0.5F), depth, FadeLayer::Fade::Row, set.card_mix};
}

Text from_block(const glass_ui::TextBlock& block) { return glass_ui::text_of(block); }

void cut_to_one_line(Text& text) { text.one_line = true; }

}  // namespace

// Rounds the alpha to a whole 255th, so 0.06 becomes 15/255, and clamps values outside 0..1.
Hsla with_alpha(colour::Colour rgb, float alpha) {
    const float byte = std::clamp(std::round(alpha * 255.0F), 0.0F, 255.0F);
    return colour::hsla_from_rgb(rgb, byte / 255.0F);
}

// Any byte above 1 falls back to Quiet, so an unknown value still yields a usable kind.
LargeButtonKind large_button_kind(std::uint8_t byte) {
    if (byte == 0) return LargeButtonKind::Primary;
    if (byte == 1) return LargeButtonKind::Secondary;
    return LargeButtonKind::Quiet;
}

// The shared gap, padding and text style come first and a kind may override them, as Primary does.
// Height, text colour and layer have no shared value, so a new kind has to set all three in its
// case.
LargeButton large_button(std::string id, LargeButtonKind kind, const appearance::Palette& palette) {
    const colour::ColourSet& set = set_of(palette);
    LargeButton b;
    b.box.id = std::move(id);
    b.box.gap = 10;
    b.box.padding = {0, 16, 0, 16};
    b.text_style = glass_ui::styled({}, "Bricolage Grotesque", 14, 500);
    switch (kind) {
        case LargeButtonKind::Primary:
            b.box.height = 56;
            b.box.padding = {0, 28, 0, 28};
            b.text_style.size = 20;
            b.text_style.weight = 700;
            b.text_style.colour = opaque(set.on_accent);
            b.plate = Plate{1, opaque(set.accent), {}};
            b.layer = FadeLayer{0, with_alpha(set.on_accent, 31.0F / 255.0F), 1, FadeLayer::Fade::Plate};
            break;
        case LargeButtonKind::Secondary:
            b.box.height = 34;
            // Secondary paints its fill and border on the box itself, where Primary uses a plate
            // and Quiet has neither until its layer shows.
            b.box.fill = with_alpha(set.card_tint, set.card_mix);
            b.box.border = glass_ui::Border{1, with_alpha(set.edge, set.hover_mix)};
            b.text_style.colour = opaque(set.text);
            b.layer = FadeLayer{0, with_alpha(set.text, 0.06F), {}, FadeLayer::Fade::Wash};
            break;
        case LargeButtonKind::Quiet:
            b.box.height = 34;
            b.text_style.colour = opaque(set.text_secondary);
            b.layer = FadeLayer{0, with_alpha(set.card_tint, set.card_mix * 0.5F), {}, FadeLayer::Fade::WashScaled, set.card_mix};
            break;
    }
    interactive(b.box, palette);
    b.box.pressed = glass_ui::pressed_opacity_85;
    return b;
}

LabelledButton labelled_secondary_button(std::string id, std::string_view label, const appearance::Palette& palette) {
    LabelledButton b{large_button(std::move(id), LargeButtonKind::Secondary, palette), {}};
    // The label starts as a copy of the button's text style, so the text has to be set after it.
    // The label passed in goes through translate, while tab_button and section_header use theirs
    // as given.
    b.label = b.button.text_style;
    b.label.text = std::string(i18n::translate(label));
    return b;
}

Entry selectable_item(std::string id, bool selected, const appearance::Palette& palette) {
    Entry e;
    e.box.id = std::move(id);
    e.box.gap = 12;
    e.box.padding = {0, 8, 0, 8};
    e.box.height = 52;
    // An entry gets either a plate or a hover layer, never both, so a selected one shows no extra
    // hover tint. The label stays unset here for the caller.
    if (selected)
        e.plate = selected_plate(2, set_of(palette));
    else
        e.layer = hover_plate(2, set_of(palette));
    interactive(e.box, palette);
    return e;
}

Entry tab_button(std::string id, std::string label, bool selected, const appearance::Palette& palette) {
    const colour::ColourSet& set = set_of(palette);
    Entry e;
    e.box.id = std::move(id);
    e.box.height = 32;
    e.box.padding = {0, 14, 0, 14};
    if (selected)
        e.plate = selected_plate(1, set);
    else
        e.layer = hover_plate(1, set);
    // The text colour follows the selection along with the plate: full text colour when selected,
    // secondary otherwise.
    e.label = from_block(type_scale::display_text(type_scale::night_ui, opaque(selected ? set.text : set.text_secondary),
                                                std::move(label)));
    interactive(e.box, palette);
    return e;
}

Entry chip_button(std::string id, const appearance::Palette& palette) {
    const colour::ColourSet& set = set_of(palette);
    Entry e;
    e.box.id = std::move(id);
    e.box.min_width = 0;
    e.box.gap = 10;
    e.box.height = 40;
    e.box.padding = {0, 12, 0, 6};
    e.plate = Plate{1, with_alpha(set.panel_tint, set.panel_mix), glass_ui::Border{1, with_alpha(set.edge, set.hover_mix)}};
    // Unlike the selectable entries, a chip has no selected state, so it carries its plate and the
    // hover layer together.
    e.layer = hover_plate(1, set);
    interactive(e.box, palette);
    return e;
}

SectionHeader section_header(std::string label, const appearance::Palette& palette) {
    SectionHeader h;
    h.box.fill_width = true;
    h.box.height = 32;
    h.box.padding = {0, 8, 0, 8};
    h.box.margin.top = 8;
    h.label = from_block(type_scale::display_text(type_scale::night_caption, opaque(set_of(palette).text_muted),
                                                std::move(label)));
    // Has to follow the assignment above, which replaces the whole label and would discard a
    // weight set earlier.
    h.label.weight = 600;
    return h;
}

// Name and status are each held to one line. An absent swatch is passed on as absent, leaving that
// case to whoever draws the entry.
SidebarText sidebar_item_text(std::string name, std::string status, std::optional<Hsla> swatch,
                              const appearance::Palette& palette) {
    const colour::ColourSet& set = set_of(palette);
    SidebarText s;
    s.box.min_width = 0;
    s.name = from_block(type_scale::display_text(type_scale::night_ui, opaque(set.text), std::move(name)));
    s.name.weight = 600;
    cut_to_one_line(s.name);
    s.swatch = swatch;
    s.status = from_block(type_scale::display_text(type_scale::night_caption, opaque(set.text_muted), std::move(status)));
    cut_to_one_line(s.status);
    return s;
}

}  // namespace shell
