/*
 * Builds the descriptions of menu rows, popover options, icon tiles and count pills. The three row
 * builders start from menu_row_box, which makes the row interactive, and then add a hover layer,
 * texts and icons. count_pill builds on nav_pill instead and reuses its label style. Selection,
 * checks and counts come from the caller; nothing is remembered between calls.
 */
#include <string>
#include <utility>

#include "glass_ui/widgets.hpp"

namespace glass_ui {
namespace {

// What the menu rows share: a full-width row under a 10 px hover layer.
Box menu_row_box(std::string id, float height, const appearance::Palette& palette) {
    Box box;
    box.id = std::move(id);
    // A height of 0 leaves the box's height at its default; popover_option passes 0 because it
    // sets vertical padding instead.
    if (height > 0) box.height = height;
    box.fill_width = true;
    box.gap = 12;
    box.padding = {0, 12, 0, 12};
    box.radius = 10;
    box.pointing_hand = true;
    box.tracks_hover = true;
    make_tab_stop(box, palette);
    return box;
}

}  // namespace

MenuItem menu_item(std::string id, std::string label, std::string icon, bool danger,
                   const appearance::Palette& palette) {
    MenuItem m;
    m.box = menu_row_box(std::move(id), 40, palette);
    // A dangerous item swaps label, icon and hover tint together. The tint is the same red at
    // 31/255 that text_input_fill uses for an error.
    const Hsla label_colour = danger ? danger_colour() : ink(1);
    const Hsla icon_colour = danger ? danger_colour() : ink(0.6F);
    const Hsla tint = danger ? colour::hsla_from_rgb(0xff6b6b, 31.0F / 255.0F) : ink(0.07F);
    // The layer's radius has to match the 10 px that menu_row_box gives the box, or the hover
    // corners would not follow the row's.
    m.layer = FadeLayer{10, tint, {}};
    m.icon = glass_icon(std::move(icon), 17, icon_colour);
    m.label = styled(std::move(label), "Geist", 14, 400, label_colour);
    m.label.one_line = true;
    // Gives 20 px, the same line height that ink_text works out for the label of a tick item.
    m.label.line_height = rounded_line_height(14, 1.4F);
    return m;
}

TickItem tick_item(std::string id, std::string label, bool checked, const appearance::Palette& palette) {
    TickItem t;
    t.box = menu_row_box(std::move(id), 36, palette);
    t.layer = FadeLayer{10, ink(0.07F), {}, FadeLayer::Fade::Ink};
    t.label = text_of(ink_text(14, 400, 1, std::move(label)));
    t.label.one_line = true;
    // The default accent's dark-look shade, whatever accent the frame has.
    if (checked) t.tick = glass_icon("tick-02", 17, colour::hsla_from_rgb(colour::accent_surface().accent_fg));
    return t;
}

PopoverOption popover_option(std::string id, std::string title, std::string description, bool disabled,
                             const appearance::Palette& palette) {
    PopoverOption p;
    p.box = menu_row_box(std::move(id), 0, palette);
    p.box.padding = {8, 12, 8, 12};
    // menu_row_box has already made the row interactive, so a disabled option has to undo that
    // here: pointer, hover tracking, tab stop and focus. Anything interactive added to
    // menu_row_box needs its counterpart in this branch. The layer also stays unset, so there is
    // nothing to fade in.
    if (disabled) {
        p.box.pointing_hand = false;
        p.box.tracks_hover = false;
        p.box.tab_stop = false;
        p.box.focus.reset();
        p.box.opacity = 0.4F;
    } else {
        p.layer = FadeLayer{10, ink(0.07F), {}, FadeLayer::Fade::Ink};
    }
    p.title = text_of(ink_text(14, 500, 1, std::move(title)));
    // Replaces the 20 px that ink_text rounds to; the description below likewise gets 18 instead
    // of 17.
    p.title.line_height = 21;
    p.description = text_of(ink_text(12, 400, 0.55F, std::move(description)));
    p.description.line_height = 18;
    p.description.one_line = true;
    return p;
}

IconTile icon_tile(std::string id, std::string icon, const appearance::Palette& palette) {
    IconTile t;
    // Reads id before the next line moves it away.
    t.box.hover_group = hover_group_of(id);
    t.box.id = std::move(id);
    t.box.width = 56;
    t.box.height = 56;
    t.box.radius = 14;
    t.box.fill = ink(0.08F);
    t.box.hover_fill = ink(0.13F);
    t.box.pointing_hand = true;
    make_tab_stop(t.box, palette);
    t.icon = glass_icon(std::move(icon), 21, ink(0.8F));
    t.icon.group_hover_colour = ink(1);
    return t;
}

CountPill count_pill(std::string id, std::optional<std::string> icon, std::string label,
                     std::optional<std::uint64_t> count, bool selected, const appearance::Palette& palette) {
    CountPill c;
    // The empty label leaves has_label false, yet nav_pill still fills in the label's font and
    // colours. They are copied below, while the visible texts live in this struct's own label and
    // count.
    c.pill = nav_pill(std::move(id), "", selected, palette);
    if (icon) c.icon = glass_icon(std::move(*icon), 16, ink(selected ? 1.0F : 0.7F));
    c.label = text_of(c.pill.label);
    c.label.text = std::move(label);
    // TextBlock has no hover colour, so it has to be carried over separately. It is unset for a
    // selected pill.
    c.label.hover_colour = c.pill.hover_text;
    // A count of 0 is still shown as "0"; only nullopt leaves the number out.
    if (count) {
        c.count = c.label;
        c.count->text = std::to_string(*count);
        c.count->colour = ink(0.45F);
        // The count starts as a copy of the label, so its hover colour has to be cleared for it to
        // stay faint under the pointer.
        c.count->hover_colour.reset();
    }
    return c;
}

}  // namespace glass_ui
