/*
 * Builds a tray of options from labels and selection flags, in a glass or a flat look chosen by
 * the palette. build_tray styles the tray, then makes one option per label through the builder for
 * that look and numbers it by position. Glass colours come from ink(), flat ones from the palette
 * itself, so the thread's look and the palette passed in should belong to the same frame.
 */
#include "glass_ui/segmented.hpp"

#include <fmt/format.h>

#include "i18n/i18n.hpp"

namespace glass_ui {
namespace {

TrayOption glass_option(std::string id, std::string_view label, bool selected, const appearance::Palette& palette) {
    TrayOption o;
    o.box.id = std::move(id);
    o.box.height = 32;
    o.box.padding = {0, 12, 0, 12};
    o.box.radius = 10;
    o.box.pointing_hand = true;
    make_tab_stop(o.box, palette);
    // Only the shown text is translated; the id was already made from the untranslated label.
    o.label = styled(std::string(i18n::translate(label)), "Geist", 14);
    o.label.line_height = 20;
    o.selected = selected;
    if (selected) {
        o.box.fill = ink(0.14F);
        o.label.weight = 500;
        o.label.colour = ink(1);
    } else {
        o.label.colour = ink(0.65F);
        o.label.hover_colour = ink(1);
    }
    return o;
}

TrayOption flat_option(std::string id, std::string_view label, bool selected, const appearance::Palette& palette) {
    TrayOption o;
    o.box.id = std::move(id);
    o.box.height = 28;
    o.box.padding = {0, 14, 2, 14};
    o.box.pointing_hand = true;
    make_tab_stop(o.box, palette);
    o.label = styled(std::string(i18n::translate(label)), "Bricolage Grotesque", 14, 500);
    o.selected = selected;
    if (selected) {
        o.box.fill = palette.control;
        o.label.colour = palette.text;
        // Each strip is height, colour and whether it sits at the bottom: 2 px along the top edge
        // and 3 px along the bottom one.
        o.strips = {{2, palette.control_edge_top, false}, {3, palette.control_edge_bottom, true}};
    } else {
        o.label.colour = palette.text_muted;
        o.label.hover_colour = palette.text;
    }
    return o;
}

}  // namespace

Tray build_tray(std::string_view id, std::span<const std::string_view> labels, const std::vector<bool>& selected,
                const appearance::Palette& palette) {
    Tray tray;
    tray.glass = palette.glass;
    tray.box.id = std::string(id);
    if (palette.glass) {
        tray.box.padding = {4, 4, 4, 4};
        tray.box.gap = 4;
        // The options' 10 px radius plus the 4 px padding gives 14, which keeps the inner and
        // outer corners concentric.
        tray.box.radius = 14;
        tray.box.fill = ink(0.04F);
    } else {
        // The 2 px border sits inside the box, as the padding does.
        tray.box.padding = {2, 2, 2, 2};
        tray.box.gap = 2;
        tray.box.border = Border{2, palette.border};
        tray.box.fill = palette.field;
    }
    tray.options.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // A tray "source" with the label "All" gives "source-All". The id stays the same when the
        // language changes, but labels have to differ within a tray for ids to be unique.
        std::string option_id = fmt::format("{}-{}", id, labels[i]);
        // Flags may be fewer than labels; options past their end count as unselected. Nothing here
        // requires exactly one to be on, so no match leaves the whole tray unselected.
        const bool on = i < selected.size() && selected[i];
        tray.options.push_back(palette.glass ? glass_option(std::move(option_id), labels[i], on, palette)
                                             : flat_option(std::move(option_id), labels[i], on, palette));
        // The option builders don't know their index, so it is set here, once the option is in
        // place. It has to follow the order of labels, since callers map it back to a value.
        tray.options.back().position = i;
    }
    return tray;
}

// Has no id, tab stop or pointing hand, and its position stays at the default 0, which is also the
// first real option's. It must therefore not be given the tray's click action. The style is the
// flat one whatever the palette's glass flag says.
TrayOption coming_soon_entry(const appearance::Palette& palette) {
    TrayOption o;
    o.box.height = 28;
    o.box.padding = {0, 14, 2, 14};
    o.box.opacity = 0.4F;
    o.label = styled(std::string(i18n::translate("CurseForge (coming soon)")), "Bricolage Grotesque", 14, 500,
                     palette.text_muted);
    return o;
}

}  // namespace glass_ui
