/*
 * Turns data and a palette into plain descriptions of what to lay out: sizes, colours, texts, icon
 * paths and ids. The larger builders lean on the small ones, as info_box does on card, and tags
 * and tabs do on display_font_style. The palette's glass flag switches card and progress_bar
 * between two looks, while section_title follows the look state of glass_ui, which therefore has
 * to be set before the call. Two results do more than describe: a tab carries its click handler,
 * and a progress bar works out its own motion from elapsed time.
 */
#include "blocks/blocks.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "animation_steps/animation_steps.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "i18n/i18n.hpp"

namespace blocks {
namespace {

// A colour-set value at an amount: alpha byte round(amount × 255).
Hsla at_amount(colour::Colour rgb, float amount) {
    // Rounds to a whole byte and divides back, so the alpha is one that eight bits can hold: 0.94
    // becomes 240 / 255.
    const float byte = std::clamp(std::round(amount * 255.0F), 0.0F, 255.0F);
    return colour::hsla_from_rgb(rgb, byte / 255.0F);
}

}  // namespace

std::array<Strip, 2> card_edge(Hsla top, Hsla bottom, float bottom_width) {
    return {Strip{true, 2, top}, Strip{false, bottom_width, bottom}};
}

Card card(const appearance::Palette& palette) {
    Card c;
    if (palette.glass) {
        // Fill and border stay clear and the strips stay empty, so a glass card is described by
        // the flag and the radius alone.
        c.glass = true;
        c.radius = 16;
        return c;
    }
    c.fill = palette.card;
    c.border = palette.border;
    c.border_width = 2;
    for (const Strip& s : card_edge(palette.control_hover, palette.control_edge_bottom, 2)) c.strips.push_back(s);
    return c;
}

TextBlock display_font_style(float size, std::uint16_t weight, std::string text) {
    TextBlock t;
    t.family = "Bricolage Grotesque";
    t.weight = weight;
    t.size = size;
    t.line_height = glass_ui::rounded_line_height(size, 1.2F);
    t.text = std::move(text);
    return t;
}

std::string icon(std::string_view name) { return fmt::format("icons/{}.svg", name); }

std::string badge_initial(std::string_view name) {
    std::string_view rest = name;
    while (!rest.empty()) {
        // Each call has to take something off the front of rest, or the loop would not end. For
        // "--ß" it passes over both dashes and returns "SS".
        const char32_t c = base::take_code_point(rest);
        if (base::unicode::is_alphanumeric(c)) {
            std::string one;
            base::append_utf8(one, c);
            return base::unicode::to_upper_initial(one);
        }
    }
    return "?";
}

Badge initial_badge(bool has_picture, std::string_view name, float size, const appearance::Palette& palette) {
    Badge b;
    b.size = size;
    b.border = palette.border;
    if (has_picture) {
        b.fill = palette.field;
        // The 2 px border takes 4 px off each dimension: a 40 px badge holds a 36 px picture.
        b.picture_side = size - 4;
        return b;
    }
    b.fill = palette.hover;
    // A 40 px badge gives 16.8, so its letter is drawn at 17.
    const float s = std::round(size * 0.42F);
    TextBlock t = display_font_style(s, 700, badge_initial(name));
    t.colour = palette.text_muted;
    b.initial = std::move(t);
    return b;
}

Tag tag(std::string_view label, Hsla colour, const appearance::Palette& palette) {
    Tag t;
    t.border = palette.border;
    t.fill = colour;
    // Scales the colour's own alpha instead of replacing it, so a translucent colour gets a
    // fainter fill still. The dot and the label keep the full colour.
    t.fill.a = colour.a * (palette.dark ? 0.14F : 0.12F);
    t.dot_colour = colour;
    t.label = display_font_style(12, 500, std::string(i18n::translate(label)));
    t.label.colour = colour;
    return t;
}

SectionTitle section_title(std::string_view title, std::string_view icon_name, const appearance::Palette& palette) {
    SectionTitle s;
    const std::string shown(i18n::translate(title));
    // Decided by shared state and not by the palette. This form uses neither icon_name nor
    // palette.
    if (glass_ui::look_state().settings_cards_on) {
        s.caption = true;
        s.padding = {12, 16, 0, 16};
        s.title = glass_ui::ink_text(13, 500, 0.7F, shown);
        // 1.5 × the 13 px size, set after ink_text so that this height is the one that holds.
        s.title.line_height = 19.5F;
        return s;
    }
    s.gap = 10;
    s.icon = icon(icon_name);
    s.icon_colour = palette.accent_text;
    s.title = display_font_style(18, 600, shown);
    s.title.colour = palette.text;
    return s;
}

std::span<const KindTab> mods_kind_tabs() {
    // The order here is the order on screen; the second member is the kind handed to
    // set_mods_kind, so the two need not agree. The array is static because the returned span only
    // points at it.
    static constexpr std::array<KindTab, 5> tabs = {
        KindTab{"Mods", 2, "box"},          KindTab{"Modpacks", 1, "archive"},   KindTab{"Resource packs", 0, "image"},
        KindTab{"Shader packs", 3, "zap"}, KindTab{"Data packs", 4, "notes"}};
    return tabs;
}

KindStrip kind_tabs(std::string_view prefix, std::span<const KindTab> tabs, std::uint8_t selected,
                    const appearance::Palette& palette, std::weak_ptr<ModsKindTarget> view) {
    KindStrip strip;
    for (const KindTab& tab : tabs) {
        // Compared by value, not by position: in mods_kind_tabs a selected value of 2 marks the
        // first tab.
        const bool on = tab.value == selected;
        KindTabView v;
        // Uses the untranslated label, so the id stays the same in every language.
        v.id = fmt::format("{}-{}", prefix, tab.label);
        v.selected = on;
        v.height = on ? 42 : 38;
        v.border = palette.border;
        v.fill = on ? palette.card : palette.chrome;
        if (on) {
            // Lets the selected tab overlap what lies below it by 2 px, the width of a flat card's
            // border.
            v.bottom_margin = -2;
        } else {
            v.hover_fill = palette.hover;
        }
        v.top_strip = {true, 2, on ? palette.control_hover : palette.hover};
        v.icon = icon(tab.icon);
        v.icon_colour = on ? palette.accent_text : palette.text_muted;
        v.label = display_font_style(15, 500, std::string(i18n::translate(tab.label)));
        v.label.colour = on ? palette.text : palette.text_muted;
        v.ring = focus_ring(palette);
        // The value is copied because tab refers into the caller's span, which may be gone by the
        // time of the click. The lock keeps the view alive through both calls, and a view that is
        // already gone makes the click do nothing. The kind is set before the redraw so that the
        // new frame shows it.
        v.click = [view, value = tab.value] {
            if (auto target = view.lock()) {
                target->set_mods_kind(value);
                target->redraw();
            }
        };
        strip.tabs.push_back(std::move(v));
    }
    return strip;
}

IconButton square_icon_button(std::string_view id, std::string_view icon_name, float size, bool active,
                              const appearance::Palette& palette) {
    const colour::ColourSet& set = palette.colours;
    IconButton b;
    b.id = std::string(id);
    b.size = size;
    const Hsla surface = at_amount(set.card_tint, set.card_mix);
    if (active) {
        // With a hover_mix of 0.12 the edge gets 0.18, which at_amount turns into byte 46.
        b.plate = plate::glass_plate(0, 1, surface, plate::PlateEdge{at_amount(set.edge, set.hover_mix * 1.5F), 1});
    } else {
        Hsla half = surface;
        // Halves the alpha at_amount has already rounded, so 240 / 255 becomes 120 / 255.
        half.a = surface.a * 0.5F;
        b.hover_plate = half;
    }
    b.icon = icon(icon_name);
    b.icon_size = std::round(size * 0.5F);
    b.icon_colour = colour::hsla_from_rgb(active ? set.text : set.text_secondary);
    b.ring = focus_ring(palette);
    return b;
}

std::uint32_t filled_stars(double rating) {
    // Written as a negated test so that NaN also gives 0, since casting it to an integer would be
    // undefined. A rating of 4.5 gives 5 and 0.4 gives 0; nothing here caps the top.
    if (!(rating > 0)) return 0;
    return static_cast<std::uint32_t>(std::round(rating));
}

std::vector<Star> rating_stars(std::uint32_t first, std::uint32_t last, std::uint32_t filled,
                               const appearance::Palette& palette) {
    std::vector<Star> stars;
    // Indexes count from the whole row's start, so a row can be built in parts. With first 2, last
    // 5 and filled 3, star 2 is lit and stars 3 and 4 are muted; last at or below first gives
    // none.
    for (std::uint32_t i = first; i < last; ++i) {
        stars.push_back({icon("star"), 12, i < filled ? palette.warning : palette.text_muted.faded(0.6F)});
    }
    return stars;
}

std::int32_t progress_key(float to) {
    const float scaled = to * 1000.0F;
    // 0.4567 gives 456, so targets less than a thousandth apart can share a key.
    return static_cast<std::int32_t>(std::trunc(scaled));
}

float ProgressBar::width_at(std::chrono::nanoseconds elapsed) const {
    const float p = std::clamp(static_cast<float>(elapsed.count()) / static_cast<float>(std::chrono::nanoseconds(grow).count()),
                               0.0F, 1.0F);
    // Returns the target itself, so rounding in the interpolation can't leave the bar a hair off
    // its end.
    if (p >= 1.0F) return to;
    // Fast at first and slow at the end: 120 ms in, p is 0.5 and eased is 0.96875, so a bar going
    // from 0.2 to 0.6 already stands at 0.5875.
    const float eased = 1.0F - std::pow(1.0F - p, 5.0F);
    return animation_steps::progress_width_step(from, to, eased);
}

float ProgressBar::shuttle_left_at(std::chrono::nanoseconds elapsed) {
    const auto period = std::chrono::nanoseconds(cycle).count();
    // At 2000 ms the remainder is 400 ms, so p is 0.25; at exactly 1600 ms it is 0, which is read
    // as p = 1.
    const auto into = elapsed.count() % period;
    // The last instant of a cycle is its end, not the next one's start.
    const float p = (into == 0 && elapsed.count() > 0) ? 1.0F : static_cast<float>(into) / static_cast<float>(period);
    // Speeds up over the first half and slows over the second: 0.25 gives 0.125 and 0.75 gives
    // 0.875. The halves meet at 0.5, so there is no jump.
    const float eased = p < 0.5F ? 2.0F * p * p : 1.0F - (2.0F - 2.0F * p) * (2.0F - 2.0F * p) / 2.0F;
    return animation_steps::progress_shuttle_step(eased);
}

ProgressBar progress_bar(const ProgressState& progress, const appearance::Palette& palette) {
    ProgressBar bar;
    if (palette.glass) {
        bar.height = 4;
        bar.radius = 9999;
        bar.track = glass_ui::ink(0.12F);
        // Worked out at a thread's first glass bar and reused for its later ones.
        thread_local const colour::GlassLook shade = colour::accent_surface();
        bar.fill = colour::hsla_from_rgb(shade.accent_fg);
    } else {
        bar.height = 6;
        bar.track = at_amount(palette.colours.card_tint, palette.colours.card_mix);
        bar.fill = colour::hsla_from_rgb(palette.colours.accent);
    }
    bar.known = progress.known;
    if (!progress.known) {
        // from and to stay 0 for an unknown progress; the shuttle's place comes from
        // shuttle_left_at, which needs neither.
        bar.animation = "shuttle";
        return bar;
    }
    // Keeps at least 2 % of the bar in sight. The argument order matters: with 0.02 first,
    // std::max returns it for NaN too.
    const auto clamp = [](float v) { return std::min(1.0F, std::max(0.02F, v)); };
    bar.from = clamp(progress.from);
    bar.to = clamp(progress.to);
    // The name changes with the target, taken after clamping: 0 and 0.01 both become 0.02 and
    // share one.
    bar.animation = fmt::format("bar-{}", progress_key(bar.to));
    return bar;
}

InfoBox info_box(std::string message, const appearance::Palette& palette) {
    InfoBox box;
    // Only the card follows the glass flag; the strip, icon and message are built the same way in
    // both looks.
    box.card = card(palette);
    box.strip = palette.danger;
    box.icon = icon("info-box");
    box.icon_colour = palette.danger;
    box.message.size = 14;
    box.message.line_height = 21;
    box.message.colour = palette.text;
    box.message.text = std::move(message);
    return box;
}

}  // namespace blocks
