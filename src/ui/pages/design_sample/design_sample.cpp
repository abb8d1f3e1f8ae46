/*
 * Builds the design specimen page, with type samples, colour swatches and their contrast, and
 * sample controls, as plain values from one colour set. `specimen_page` fills the page from top to
 * bottom with the help of small builders for texts, surfaces and rows; it draws nothing and keeps
 * no state. The plate colour has to be set before the swatches, because their contrast is measured
 * against it. `glass_on` affects the card at the end and nothing else.
 */
#include "design_sample/design_sample.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "type_scale/type_scale.hpp"

namespace design_sample {

// No page name counts as no, and the match is exact, capitals included.
bool is_specimen_start(std::optional<std::string_view> page) { return page && *page == "specimen"; }

Rgba at_alpha(Colour rgb, float a) {
    const float byte = std::round(a * 255.0F);
    // Clamped before the cast, since converting a float outside the byte's range is undefined. 0.6
    // gives 153, 0.5 rounds up from 127.5 to 128, and 1.2 gives 306, held at 255.
    return {rgb, static_cast<std::uint8_t>(std::clamp(byte, 0.0F, 255.0F))};
}

TextStyle display_text(float size, std::uint16_t weight, float line_height_factor) {
    // Sizes from 56 up take the Display family; 55 still takes the plain one. The line height
    // comes in as a factor and is stored as a whole number: size 18 with 1.5 gives 27.
    return {size >= 56 ? "Bricolage Grotesque Display" : "Bricolage Grotesque", weight, size,
            std::round(size * line_height_factor)};
}

namespace {

// The night styles of the type scale the page names.
TextStyle from_scale(const type_scale::TypeStyle& style) {
    // The scale's line height is handed on as a factor of the size, not as a finished height.
    return display_text(style.size, style.weight, style.line_height);
}
const TextStyle night_ui = from_scale(type_scale::night_ui);
const TextStyle night_title = from_scale(type_scale::night_title);

// Text is always fully opaque; fainter text comes from a different colour, not from alpha.
Text text(std::string value, TextStyle style, Colour rgb) { return {std::move(value), style, {rgb, 255}}; }

// Builds the same five controls in either shape, so that the two rows differ in corners and
// caption alone. Change a control here and both rows follow.
ControlRow control_row(const colour::ColourSet& c, bool cut) {
    ControlRow row;
    row.caption = text(cut ? "4 px step" : "radius 8", mono_caption, c.text_muted);
    const float radius = cut ? 0 : 8;
    // Sets what a row's controls share, the corner shape, and takes the height; each control below
    // then sets only what is its own.
    auto surface = [&](float height) {
        Surface s;
        s.cut = cut;
        s.height = height;
        s.radius = radius;
        return s;
    };
    Surface play = surface(56);
    play.fill = Rgba{c.accent, 255};
    play.label = text("Play", night_title, c.on_accent);
    play.play_icon = true;
    row.surfaces.push_back(play);

    Surface spring = surface(34);
    // The mix serves as alpha here, so the tint stays see-through instead of being blended into a
    // solid colour first.
    spring.fill = at_alpha(c.card_tint, c.card_mix);
    spring.label = text("Spring Valley", body, c.text);
    row.surfaces.push_back(spring);

    Surface search = surface(34);
    search.fill = at_alpha(c.background, 0.6F);
    // Twice the hover strength: a `hover_mix` of 0.1 gives alpha 51, and anything from 0.5 up ends
    // at 255.
    search.border = at_alpha(c.edge, 2 * c.hover_mix);
    search.border_width = 1;
    search.width = 150;
    search.label = text("Search mods", body, c.text_muted);
    row.surfaces.push_back(search);

    Surface folder = surface(34);
    // No fill is set, so this control is drawn by its border and label.
    folder.border = Rgba{c.accent_strong, 255};
    folder.border_width = 2;
    folder.label = text("Folder", body, c.text_secondary);
    row.surfaces.push_back(folder);

    Surface update = surface(26);
    update.padding_x = 10;
    update.fill = at_alpha(c.card_tint, c.card_mix);
    update.label = text("Update", small, c.text_secondary);
    row.surfaces.push_back(update);
    return row;
}

// A square 34 px button as the colours card shows them.
Surface sample_button(std::string label, std::optional<Rgba> fill, Colour text_colour) {
    Surface s;
    s.height = 34;
    s.padding_x = 14;
    s.fill = fill;
    s.label = text(std::move(label), body, text_colour);
    return s;
}

std::vector<Surface> sample_row(const colour::ColourSet& c) {
    Surface play;
    play.cut = true;
    play.height = 56;
    play.padding_x = 26;
    play.fill = Rgba{c.accent, 255};
    play.label = text("Play", night_title, c.on_accent);
    play.play_icon = true;
    // The builder takes no border, so the outline is added afterwards.
    Surface folder = sample_button("Folder", std::nullopt, c.text_secondary);
    folder.border = Rgba{c.accent_strong, 255};
    folder.border_width = 2;
    return {play, sample_button("Spring Valley", at_alpha(c.card_tint, c.card_mix), c.text), folder};
}

}  // namespace

Page specimen_page(const colour::ColourSet& c, bool glass_on) {
    Page page;
    page.sky = c.sky;
    // The six shares add up to 1: 0.2 + 0.18 + 0.17 + 3 × 0.15. Making one larger means taking the
    // same amount from the others.
    page.band_shares = {0.2F, 0.18F, 0.17F, 0.15F, 0.15F, 0.15F};
    page.plate_colour = colour::mix_rgb(c.panel_tint, c.panel_mix, c.sky[5]);

    page.texts = {
        text("torvane-theme · night · Bricolage Grotesque", mono_caption, c.text_muted),
        text("Survival with friends", display, c.text),
        text("Java · Fabric 0.16.9 · 142 mods", heading, c.text),
        text("Downloads 26.3 and Java 21, about 600 MB. Cancel any time: it picks up where it stopped.", body,
             c.text_secondary),
        text("Last played 2 hours ago · 41 h in total · world “Spring Valley”", small, c.text_muted),
        text("~/Library/Application Support/torvane/instances/survival-with-friends", mono_caption, c.text_muted),
    };
    const std::pair<std::string_view, std::uint16_t> weights[] = {
        {"Regular", 400}, {"Medium", 500}, {"SemiBold", 600}, {"Bold", 700}};
    // Made without `display_text`, so the family stays the same for all four weights and the line
    // height is left at 0.
    for (const auto& [name, weight] : weights)
        page.texts.push_back(text(fmt::format("{} {}", name, weight), {"Bricolage Grotesque", weight, 18, 0}, c.text));
    // Accented Latin letters, digits and, in the next line, Cyrillic: a font that lacks any of
    // these glyphs shows it here.
    page.texts.push_back(text("Zürich · Łódź · Ærøskøbing · Brașov · Ça va · 0123456789", body, c.text_secondary));
    page.texts.push_back(text("Играть · Моды · Серверы", body, c.text_secondary));
    page.texts.push_back(text("Geist's Cyrillic, merged in", mono_caption, c.text_muted));

    const std::pair<std::string_view, Colour> swatches[] = {
        {"ink", c.text},           {"ink soft", c.text_secondary}, {"muted", c.text_muted},
        {"accent hi", c.accent_strong}, {"success", c.success},    {"warn", c.warning},
        {"danger", c.danger}};
    for (const auto& [name, rgb] : swatches) {
        Swatch s;
        s.name = std::string(name);
        s.colour = rgb;
        s.label = text(s.name, night_ui, rgb);
        // Padded to six digits, so 0x00ff00 reads "#00ff00" and not "#ff00".
        s.hex = text(fmt::format("#{:06x}", rgb), mono_caption, c.text_muted);
        s.contrast = colour::contrast_ratio(rgb, page.plate_colour);
        // 4.5 is the WCAG AA minimum for normal text. The test uses the unrounded ratio, so 4.46
        // reads "4.5:1" and is still coloured as danger.
        s.ratio = text(fmt::format("{:.1f}:1", s.contrast), mono_caption, s.contrast >= 4.5F ? c.text_secondary : c.danger);
        page.swatches.push_back(std::move(s));
    }
    // The first three captions are muted and the last three use the full text colour.
    for (std::size_t i = 0; i < 6; ++i)
        page.sky_captions[i] = text(fmt::format("sky {} #{:06x}", i, c.sky[i]), mono_caption, i < 3 ? c.text_muted : c.text);

    page.controls_caption = text("controls at 1x: rounded, or cut like the plates", mono_caption, c.text_muted);
    page.control_rows = {control_row(c, false), control_row(c, true)};
    page.colours_title = text("Colours", heading, c.text);
    page.colours_note = text("contrast on a plate over the sunset's brightest stop", mono_caption, c.text_muted);
    page.sample_row = sample_row(c);
    const std::pair<std::string_view, Colour> legend[] = {
        {"Ready · 26.3", c.success}, {"Update to 0.3.1", c.warning}, {"Crashed: see log", c.danger}};
    // The status colour goes to the dot alone; the label keeps the secondary text colour.
    for (const auto& [label, dot] : legend) page.legend.push_back({text(std::string(label), small, c.text_secondary), dot});
    // With glass on, the card carries no fill or border of its own. Without it, the panel tint at
    // `panel_mix` and a thin edge take over, with square corners instead of 16.
    if (glass_on) {
        page.card = {true, 16, {}, {}, 0};
    } else {
        page.card = {false, 0, at_alpha(c.panel_tint, c.panel_mix), at_alpha(c.edge, c.hover_mix), 1};
    }
    return page;
}

}  // namespace design_sample
