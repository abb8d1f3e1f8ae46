/*
 * Turns the palette and a few arguments into plain records that describe widgets: buttons,
 * switches, segmented trays, setting rows, headings, chips and the logo. Buttons, switches and
 * headings branch on `palette.glass`, and the glass branch returns early with the flat fields left
 * at their defaults. Setting rows instead follow the `settings_cards_on` flag of the shared look
 * state. Only the switch keeps anything between frames, as its slide is timed by the
 * AnimationStore passed in.
 */
#include "launcher_view/shared/flat_widgets.hpp"

#include <cmath>

#include "animation_steps/animation_steps.hpp"
#include "glass_ui/glass_ui.hpp"
#include "glass_ui/widget.hpp"
#include "i18n/i18n.hpp"
#include "type_scale/type_scale.hpp"

namespace launcher_view {

namespace {

constexpr std::string_view display_family = "Bricolage Grotesque";
constexpr std::string_view glass_family = "Geist";

glass_ui::TextBlock scale_text(const type_scale::TypeStyle& style, colour::Hsla colour, std::string text) {
    glass_ui::TextBlock t;
    t.size = style.size;
    t.line_height = glass_ui::rounded_line_height(style.size, style.line_height);
    t.weight = style.weight;
    t.colour = colour;
    t.text = std::move(text);
    return t;
}

}  // namespace

// Takes the label as it is to be shown; themed_button translates before it calls this, so a direct
// caller has to do the same.
ThemedButton glass_themed_button(std::string id, std::string label, ButtonKind kind,
                                 const appearance::Palette& palette) {
    ThemedButton b;
    b.id = std::move(id);
    b.label = std::move(label);
    b.kind = kind;
    b.glass = true;
    b.height = 36;
    b.padding_x = 14;
    b.radius = 10;
    b.family = glass_family;
    b.font_size = 14;
    b.line_height = 20;
    b.weight = 500;
    switch (kind) {
    case ButtonKind::Primary:
        // The palette's fill, which keeps its text readable on any accent.
        b.fill = palette.accent_fill;
        b.text = b.hover_text = palette.on_accent;
        b.weight = 600;
        // The primary button answers the pointer by fading a little and sets no hover fill; the
        // other two kinds change their fill instead.
        b.hover_opacity = 0.92F;
        break;
    case ButtonKind::Secondary:
        b.fill = glass_ui::ink(0.08F);
        b.text = b.hover_text = glass_ui::ink(1);
        b.hover_fill = glass_ui::ink(0.14F);
        break;
    case ButtonKind::Quiet:
        // No resting fill is set for the quiet kind, so its background appears only on hover.
        b.text = glass_ui::ink(0.7F);
        b.hover_text = glass_ui::ink(1);
        b.hover_fill = glass_ui::ink(0.06F);
        break;
    }
    b.focus = glass_ui::focus_ring(palette);
    return b;
}

ThemedButton themed_button(std::string id, std::string_view label, ButtonKind kind,
                           const appearance::Palette& palette, const HoverContext* hover) {
    // Translated once, ahead of the branch, so the glass and the flat button get the same text.
    std::string text{i18n::translate(label)};
    // `hover` is not used on the glass path, whose hover look is already in the record as fills
    // and opacity.
    if (palette.glass) return glass_themed_button(std::move(id), std::move(text), kind, palette);
    ThemedButton b;
    b.id = std::move(id);
    b.label = std::move(text);
    b.kind = kind;
    b.height = 34;
    b.padding_x = 14;
    b.family = display_family;
    b.font_size = 15;
    b.weight = 500;
    switch (kind) {
    case ButtonKind::Primary: b.wash = palette.on_accent.faded(0.1F); break;
    case ButtonKind::Secondary: b.wash = palette.control_hover.faded(0.35F); break;
    case ButtonKind::Quiet: b.wash = palette.hover; break;
    }
    // Each kind in the switch above sets `wash`, which makes it right to dereference here; a new
    // kind must set it too. The id is read from `b`, because the parameter was moved from above.
    // Without a hover context there is no fading layer, only the plain wash.
    if (hover) b.wash_layer = hover_fade(*hover, b.id, *b.wash, 0);
    // The quiet button gets no border, edge strips or fill, just a text colour that changes on
    // hover.
    if (kind == ButtonKind::Quiet) {
        b.text = palette.text_muted;
        b.hover_text = palette.text;
    } else {
        const bool primary = kind == ButtonKind::Primary;
        b.border_width = 2;
        b.border = palette.border;
        const auto edge = primary ? blocks::card_edge(palette.accent_edge_top, palette.accent_edge_bottom, 4)
                                  : blocks::card_edge(palette.control_edge_top, palette.control_edge_bottom, 4);
        // The strips take the edge colours of the same family as the fill below: accent for
        // primary, control for secondary.
        b.strips.assign(edge.begin(), edge.end());
        b.fill = primary ? palette.accent_fill : palette.control;
        b.text = b.hover_text = primary ? palette.on_accent : palette.text;
        b.label_bottom_padding = 2;
    }
    b.focus = glass_ui::focus_ring(palette);
    b.pressed_opacity = glass_ui::pressed_opacity_85.opacity;
    b.pressed_sink = glass_ui::pressed_opacity_85.sink;
    return b;
}

float switch_ease(float t) {
    const float clamped = std::clamp(t, 0.0F, 1.0F);
    // Starts fast and slows towards the end: t = 0.5 already gives 1 - 0.5^5, about 0.97. The
    // clamp makes input below 0 count as 0 and input above 1 count as 1.
    return 1.0F - std::pow(1.0F - clamped, 5.0F);
}

ThemedSwitch themed_switch(std::string id, bool on, const appearance::Palette& palette, AnimationStore& store) {
    ThemedSwitch s;
    s.on = on;
    s.focus = glass_ui::focus_ring(palette);
    // The glass switch takes its accent colours from the look and returns without touching the
    // store, so it leaves no animation there and never asks for another frame from here.
    if (palette.glass) {
        const colour::GlassLook& look = glass_ui::look_copy();
        s.glass = true;
        s.accent = colour::hsla_from_rgb(look.accent);
        s.on_accent = colour::hsla_from_rgb(look.on_accent);
        s.id = std::move(id);
        return s;
    }
    s.border = palette.border;
    s.track = on ? palette.accent_fill : palette.field;
    s.thumb = on ? palette.on_accent : palette.text_muted;
    s.thumb_strip = on ? palette.accent_edge_bottom : palette.control_edge_bottom;
    // The state is part of the id, so a flip from off to on changes number 0 to 1 and the slide
    // starts afresh, while an unchanged switch rests at its end. `id` is copied here because it is
    // needed again below.
    s.slide = AnimationId{id, on ? 1U : 0U};
    // Reading the progress also keeps the entry alive for the next frame and, while the slide
    // runs, makes the store want one.
    const float p = switch_ease(store.progress(s.slide, switch_slide));
    s.thumb_left = animation_steps::switch_thumb_step(on, p);
    s.id = std::move(id);
    return s;
}

// Labels and marks are filled in step, so position i in both is option i. Each option whose value
// equals `selected` is marked, and none is when nothing matches. The labels are views, so the
// options must stay alive through the call.
glass_ui::Tray themed_segmented_text(std::string_view prefix, std::span<const OptionLabel> options,
                                     std::string_view selected, const appearance::Palette& palette) {
    std::vector<std::string_view> labels;
    std::vector<bool> chosen;
    labels.reserve(options.size());
    chosen.reserve(options.size());
    for (const OptionLabel& option : options) {
        labels.push_back(option.label);
        chosen.push_back(option.value == selected);
    }
    return glass_ui::build_tray(prefix, labels, chosen, palette);
}

SettingRow themed_setting_row(std::string title, std::optional<std::string> description,
                              const appearance::Palette& palette) {
    SettingRow row;
    // Taken from the shared look state at the moment the row is built, not from the palette;
    // themed_setting_card decides its layout by this field.
    row.glass_settings_row = glass_ui::look_state().settings_cards_on;
    row.card = blocks::card(palette);
    row.title = blocks::display_font_style(16, 500, std::move(title));
    row.title.colour = palette.text;
    // Without a description the field stays unset, so no empty text block is made.
    if (description) {
        row.description = scale_text(type_scale::caption, palette.text_muted, std::move(*description));
    }
    return row;
}

SettingRow themed_setting_card(std::string title, std::optional<std::string> description, bool has_leading,
                               const appearance::Palette& palette) {
    SettingRow row = themed_setting_row(std::move(title), std::move(description), palette);
    // With settings cards on, the row gets a card record and its leading slot has its own values;
    // otherwise a leading slot uses the defaults. Without `has_leading` neither path sets one.
    if (row.glass_settings_row) {
        row.cards_row = SettingCardRow{};
        if (has_leading) row.leading = LeadingSlot{8, true};
    } else if (has_leading) {
        row.leading = LeadingSlot{};
    }
    return row;
}

SettingRow themed_setting_row_element(std::optional<std::string> description, const appearance::Palette& palette) {
    // The title text is left empty on purpose: the flag below marks that an element takes its
    // place.
    SettingRow row = themed_setting_row({}, std::move(description), palette);
    row.title_element = true;
    return row;
}


PageHeading page_heading_themed(std::string_view title, std::string_view subtitle, const appearance::Palette& palette) {
    PageHeading h;
    h.glass = palette.glass;
    h.title = std::string(i18n::translate(title));
    h.subtitle = std::string(i18n::translate(subtitle));
    // Glass headings carry only the translated strings. The flat text blocks stay unset, so check
    // `glass` before reading them.
    if (h.glass) return h;
    // The title is copied, not moved, so `h.title` stays filled on both paths.
    h.flat_title = blocks::display_font_style(36, 600, h.title);
    h.flat_title->colour = palette.text;
    h.flat_subtitle = scale_text(type_scale::ui, palette.text_muted, h.subtitle);
    return h;
}

CaptionChip caption_chip(std::string text, const appearance::Palette& palette) {
    CaptionChip chip;
    chip.card = blocks::card(palette);
    chip.caption = scale_text(type_scale::caption, palette.text_muted, std::move(text));
    return chip;
}

GlassActionRow glass_action_row(const appearance::Palette& palette, std::string id, std::string icon,
                                std::string label) {
    GlassActionRow row;
    row.base = glass_ui::server_row_base(std::move(id), false);
    row.focus = glass_ui::focus_ring(palette);
    row.icon = glass_ui::Icon{std::move(icon), 16, glass_ui::ink(0.7F), std::nullopt};
    row.label = glass_ui::ink_text(14, 400, 0.7F, std::move(label));
    return row;
}

LogoMark logo_mark(float size, const appearance::Palette& palette) {
    // The mark is laid out on a grid of 16 by 16 units, so one unit is a sixteenth of the size. At
    // size 32 a unit is 2, and the first bar lands at left 8, top 6, 4 wide and 8 high.
    const float u = size * 0.0625F;
    const Hsla faint = palette.text.faded(0.36F);
    LogoMark mark;
    mark.size = size;
    // Two full bars above, two faint ones below and an accent line between them. The upper bars
    // end at row 7 and the lower ones start at row 8, so the line fills that gap without
    // overlapping either; moving a bar means checking this again.
    const struct {
        float l, t, w, h;
        Hsla fill;
    } table[5] = {{4, 3, 2, 4, palette.text},
                  {10, 3, 2, 4, palette.text},
                  {4, 8, 2, 4, faint},
                  {10, 8, 2, 4, faint},
                  {1, 7, 14, 1, palette.accent_text}};
    // The count is written out here as well as in the table, so a new shape needs both changed,
    // along with room in `mark.rects`.
    for (std::size_t i = 0; i < 5; ++i)
        mark.rects[i] = {table[i].l * u, table[i].t * u, table[i].w * u, table[i].h * u, table[i].fill};
    return mark;
}

}  // namespace launcher_view
