/*
 * Turns enter and leave reports into fading highlight layers. The tracker keeps two timestamped
 * entries under one mutex, the hovered key and the one before it; from them layer_state derives a
 * phase and an animation id built from the moment of the change. The fade functions go through
 * progress(), which reads that state once and asks the animation store for the eased value, then
 * use the in or out step to set a colour or an opacity. A key with no phase gets the default empty
 * layer.
 */
#include "launcher_view/shared/hover.hpp"

#include <cmath>

#include <fmt/format.h>

#include "animation_steps/animation_steps.hpp"
#include "glass_ui/glass_ui.hpp"

namespace launcher_view {

// The epoch is read through clock_, which works because clock_ is declared first in the class and
// so is initialised first.
HoverTracker::HoverTracker(Clock clock) : clock_(std::move(clock)), epoch_(clock_()) {}

// A leave report for a key that is no longer current changes nothing, so "enter B" followed by a
// late "leave A" keeps B hovered.
void HoverTracker::record_hover(std::string_view key, bool hovered) {
    std::lock_guard lock(mutex_);
    const bool is_current = current_ && current_->key == key;
    if (hovered) {
        // A repeated enter keeps the first moment, and with it the animation id, so the fade does
        // not start over.
        if (is_current) return;
        // The element hovered before keeps the moment it became hovered.
        previous_ = std::move(current_);
        current_ = Entry{std::string(key), clock_()};
    } else if (is_current) {
        // A plain leave stamps the time of leaving, so the fade-out gets its full 150 ms from
        // here.
        previous_ = Entry{std::string(key), clock_()};
        current_.reset();
    }
}

bool HoverTracker::is_hovered(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return current_ && current_->key == key;
}

HoverTracker::State HoverTracker::layer_state(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (current_ && current_->key == key) return {Phase::In, hover_animation_id(key, "in", epoch_, current_->since)};
    // The window equals the quick token's 150 ms and is strict: at 149 ms the layer still fades
    // out, at 150 ms it is gone.
    if (previous_ && previous_->key == key && clock_() - previous_->since < std::chrono::milliseconds(150))
        return {Phase::Out, hover_animation_id(key, "out", epoch_, previous_->since)};
    return {};
}

HoverTracker& hover_tracker() {
    // Made once on first use and never deleted, so it stays usable while other statics are
    // destroyed at exit.
    static HoverTracker* tracker = new HoverTracker(steady_clock());
    return *tracker;
}

AnimationId hover_animation_id(std::string_view key, std::string_view phase, Instant epoch, Instant moment) {
    // A moment at or before the epoch gives 0; a negative count would wrap to a huge number in the
    // unsigned cast. 2.5 ms after the epoch gives 2500.
    const auto micros = moment > epoch ? std::chrono::duration_cast<std::chrono::microseconds>(moment - epoch).count()
                                       : 0;
    return {fmt::format("{}-{}", key, phase), static_cast<std::uint64_t>(micros)};
}

std::uint8_t alpha_byte(float value) {
    // Written as a negation so that NaN also gives 0. Both bounds are checked before the cast,
    // which is undefined for values a byte cannot hold.
    if (!(value > 0)) return 0;
    if (value >= 255.0F) return 255;
    return static_cast<std::uint8_t>(std::round(value));
}

// The context holds references, so the tracker and the store must outlive it.
HoverContext hover_context(const HoverTracker& tracker, AnimationStore& store) {
    return {tracker, store, motion_animation(motion::quick)};
}

namespace {

// The shared body: the phase and eased progress of `key`'s layer, or none
// when the layer is the empty box.
std::optional<std::pair<HoverTracker::Phase, float>> progress(const HoverContext& c, std::string_view key) {
    const HoverTracker::State state = c.tracker.layer_state(key);
    if (state.phase == HoverTracker::Phase::None) return std::nullopt;
    return std::pair{state.phase, c.store.value(state.id, c.animation)};
}

bool fading_in(HoverTracker::Phase phase) { return phase == HoverTracker::Phase::In; }

HoverLayer box(float radius, colour::Hsla background) {
    return {HoverLayer::Kind::Box, radius, background, 0, 0, 1};
}

// A packed 0xRRGGBBAA as the layer's colour.
colour::Hsla of_rgba(std::uint32_t rgba) {
    // The low byte is the alpha: 0x11223380 gives the colour 0x112233 at 128/255, about 0.5.
    return colour::hsla_from_rgb(rgba >> 8, static_cast<float>(rgba & 0xffU) / 255.0F);
}

float opacity_step(HoverTracker::Phase phase, float p) {
    return fading_in(phase) ? animation_steps::opacity_in_step(p) : animation_steps::opacity_out_step(p);
}

}  // namespace

// Each fade draws its element's "in" step while hovered and its "out" step
// for the moments after it was left.
HoverLayer hover_fade(const HoverContext& c, std::string_view key, colour::Hsla colour, float corner_radius) {
    auto p = progress(c, key);
    if (!p) return {};
    return box(corner_radius, fading_in(p->first) ? animation_steps::colour_in_step(colour, p->second)
                                                  : animation_steps::colour_out_step(colour, p->second));
}

// Same result as hover_fade, but radius and colour come in the opposite order.
HoverLayer hover_fade_tint(const HoverContext& c, std::string_view key, float corner_radius, colour::Hsla colour) {
    return hover_fade(c, key, colour, corner_radius);
}

HoverLayer hover_fade_delta(const HoverContext& c, std::string_view key, colour::Hsla end, float corner_radius) {
    auto p = progress(c, key);
    if (!p) return {};
    colour::Hsla shown = end;
    // Hue, saturation and lightness stay those of `end`; the alpha alone moves, between 0 and
    // end.a.
    shown.a = fading_in(p->first) ? animation_steps::ink_delta_in_step(end.a, 0, p->second)
                                  : animation_steps::ink_delta_out_step(end.a, 0, p->second);
    return box(corner_radius, shown);
}

HoverLayer hover_fade_ink(const HoverContext& c, std::string_view key, float corner_radius) {
    auto p = progress(c, key);
    if (!p) return {};
    return box(corner_radius, glass_ui::ink(fading_in(p->first) ? animation_steps::ink_tint_in_step(p->second)
                                                                : animation_steps::ink_tint_out_step(p->second)));
}

HoverLayer hover_fade_icon(const HoverContext& c, std::string_view key, float corner_radius, float hover_alpha,
                           float rest_alpha) {
    auto p = progress(c, key);
    if (!p) return {};
    return box(corner_radius,
               glass_ui::ink(fading_in(p->first) ? animation_steps::ink_delta_in_step(hover_alpha, rest_alpha, p->second)
                                                 : animation_steps::ink_delta_out_step(hover_alpha, rest_alpha, p->second)));
}

HoverLayer hover_fade_wash(const HoverContext& c, std::string_view key, colour::Colour rgb) {
    auto p = progress(c, key);
    if (!p) return {};
    return box(0, of_rgba(fading_in(p->first) ? animation_steps::rgb_tint_in_step(rgb, p->second)
                                              : animation_steps::rgb_tint_out_step(rgb, p->second)));
}

HoverLayer hover_fade_wash_scaled(const HoverContext& c, std::string_view key, colour::Colour rgb, float factor) {
    auto p = progress(c, key);
    if (!p) return {};
    return box(0, of_rgba(fading_in(p->first) ? animation_steps::rgb_half_alpha_in_step(rgb, factor, p->second)
                                              : animation_steps::rgb_half_alpha_out_step(rgb, factor, p->second)));
}

HoverLayer hover_fade_plate(const HoverContext& c, std::string_view key, colour::Colour rgb) {
    auto p = progress(c, key);
    if (!p) return {};
    // The tint stays fixed at alpha 31 of 255, about 12 %, and the fade runs through the plate's
    // opacity instead.
    return {HoverLayer::Kind::Plate, 0, {0, 0, 0, 0}, 1, (rgb << 8) | 0x1f, opacity_step(p->first, p->second)};
}

HoverLayer hover_fade_row(const HoverContext& c, std::string_view key, std::uint8_t level, colour::Colour rgb,
                          float factor) {
    auto p = progress(c, key);
    if (!p) return {};
    // The tint's alpha is half of `factor`: 1 gives 127.5, rounded to 128, and 0.5 gives 63.75,
    // rounded to 64.
    return {HoverLayer::Kind::Plate, 0, {0, 0, 0, 0}, level, (rgb << 8) | alpha_byte(255.0F * 0.5F * factor),
            opacity_step(p->first, p->second)};
}

}  // namespace launcher_view
