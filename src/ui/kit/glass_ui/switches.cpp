/*
 * Describes toggle switches and the setting rows around them, and works out where a sliding knob
 * is at a given moment. toggle_switch asks knob_slide for the knob, which asks KnobFlips whether
 * this id changed state within the slide period. KnobFlips is the only state kept between calls,
 * so the same object and stable ids have to be passed each frame. Time is passed in as well, and
 * nothing here reads a clock.
 */
#include "glass_ui/switches.hpp"

#include <algorithm>
#include <utility>

#include "animation_steps/animation_steps.hpp"

namespace glass_ui {

void KnobFlips::prune(SteadyInstant now) {
    // Once per slide period is enough to keep the table bounded.
    if (last_prune_ && now - *last_prune_ < knob_slide_time) return;
    last_prune_ = now;
    // Drops the entries whose slide is over. One without a flip stays, since its stored state is
    // what recent_flip compares the next call with.
    std::erase_if(entries_, [&](const auto& item) {
        const Entry& e = item.second;
        return e.flip && now - *e.flip >= knob_slide_time;
    });
}

std::optional<SteadyInstant> KnobFlips::recent_flip(std::string_view id, bool on, SteadyInstant now) {
    // Pruning comes before the lookup, because erasing the entry afterwards would leave the
    // iterator dangling.
    prune(now);
    auto it = entries_.find(id);
    if (it == entries_.end()) {
        // An id seen for the first time only has its state recorded, so a switch appears at rest
        // instead of sliding in.
        entries_.emplace(std::string(id), Entry{on, std::nullopt});
        return std::nullopt;
    }
    Entry& e = it->second;
    if (on != e.state) {
        e.state = on;
        // A second flip during a slide restarts the period from now.
        e.flip = now;
    }
    if (!e.flip || now - *e.flip >= knob_slide_time) return std::nullopt;
    return e.flip;
}

Knob knob_slide(KnobFlips& flips, std::string_view id, bool on, SteadyInstant now, SteadyInstant reference,
                bool motion_off) {
    constexpr float start = 4, travel = 16;
    Knob k;
    // The knob's left edge is at 4 when off and 20 when on; from is the opposite end.
    k.to = on ? start + travel : start;
    k.from = on ? start : start + travel;
    const auto flip = flips.recent_flip(id, on, now);
    if (!flip) {
        k.left = k.to;
        return k;
    }
    k.sliding = true;
    k.animation_name = std::string(id) + "-knob";
    // A flip before the reference counts as 0, because a negative count would wrap to a huge
    // unsigned number. The result depends only on the flip's moment, so it holds for the whole
    // slide: 1.5 ms after the reference gives 1500.
    const auto since_reference = *flip > reference ? *flip - reference : std::chrono::nanoseconds{0};
    k.animation_number = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(since_reference).count());
    // Dividing two float durations gives a plain ratio, 0.5 halfway through. It stays below 1
    // because recent_flip returns nothing once the period is over.
    const float linear = std::chrono::duration<float>(now - *flip) / std::chrono::duration<float>(knob_slide_time);
    // With motion off the step gets finished progress at once, though sliding and the animation's
    // name and number are still set.
    const float p = motion_off ? 1.0F : colour::cubic_bezier_ease({0.4F, 0.0F, 0.2F, 1.0F}, linear);
    k.left = animation_steps::glass_thumb_step(start, travel, on, p);
    return k;
}

Switch toggle_switch(KnobFlips& flips, std::string id, bool on, colour::Colour on_track, colour::Colour on_knob,
                     const appearance::Palette& palette, SteadyInstant now, SteadyInstant reference,
                     bool motion_off) {
    Switch s;
    // Takes id as a view, so it has to run before id is moved into the track.
    s.knob = knob_slide(flips, id, on, now, reference, motion_off);
    s.knob_fill = on ? colour::hsla_from_rgb(on_knob) : ink(0.7F);
    s.track.id = std::move(id);
    s.track.width = 40;
    s.track.height = 24;
    // Far more than half the 24 px height, which asks for fully round ends.
    s.track.radius = 9999;
    s.track.pointing_hand = true;
    s.track.fill = on ? colour::hsla_from_rgb(on_track) : ink(0.14F);
    make_tab_stop(s.track, palette);
    return s;
}

namespace {

Text row_title(std::string label) {
    Text t = text_of(ink_text(15, 600, 1, std::move(label)));
    t.line_height = 21;
    return t;
}

Box description_box(float max_width) {
    Box b;
    b.width = max_width;  // its maximum; the text inside decides
    return b;
}

Text description_style() {
    Text t = text_of(ink_text(13, 400, 0.6F));
    t.line_height = 19.5F;
    return t;
}

}  // namespace

// The description's style is filled in even without a description; whether description_box is set
// tells the two cases apart. The caller supplies the description's text.
SettingRow setting_row(std::string label, bool has_description, bool has_control) {
    SettingRow r;
    r.box.fill_width = true;
    r.box.gap = 40;
    r.box.row_gap = 12;
    r.box.padding = {16, 16, 16, 16};
    r.box.radius = 14;
    r.label_column.grows = true;
    r.label_column.min_width = 240;
    r.label_column.gap = 4;
    r.title = row_title(std::move(label));
    if (has_description) r.description_box = description_box(560);
    r.description = description_style();
    r.has_control = has_control;
    r.control_box.gap = 8;
    return r;
}

// The variant whose control takes the full width. It has no flag for the control, so has_control
// is always true, and the label column gets no growth or minimum width.
SettingRow setting_row_wide(std::string label, bool has_description) {
    SettingRow r;
    r.wide = true;
    r.box.fill_width = true;
    r.box.gap = 16;
    r.box.padding = {16, 16, 16, 16};
    r.box.radius = 14;
    r.label_column.gap = 4;
    r.title = row_title(std::move(label));
    if (has_description) r.description_box = description_box(580);
    r.description = description_style();
    r.control_box.fill_width = true;
    r.has_control = true;
    return r;
}

}  // namespace glass_ui
