/*
 * Tracks which element is hovered and which one was before it, and turns that into fading layers
 * to draw. Elements report through record_hover; layer_state then gives a phase and an animation
 * id, and the hover_fade functions look up the progress under that id in the AnimationStore. Each
 * of those returns an empty layer when the key is not fading or hovered. The tracker's state is
 * guarded by one mutex, and its clock supplies every moment compared.
 */
#include "launcher_view/shared/hover.hpp"

#include <cmath>

#include <fmt/format.h>

#include "glass_ui/glass_ui.hpp"

namespace launcher_view {

// The epoch is read from clock_, since the parameter has been moved from by then. This needs
// clock_ to be declared before epoch_ in the class.
HoverTracker::HoverTracker(Clock clock) : clock_(std::move(clock)), epoch_(clock_()) {}

void HoverTracker::record_hover(std::string_view key, bool hovered) {
    std::lock_guard lock(mutex_);
    const bool is_current = current_ && current_->key == key;
    if (hovered) {
        // Repeated reports keep the first moment. A new one would change the animation id and
        // start the fade again.
        if (is_current) return;
        // The element hovered before keeps the moment it became hovered.
        previous_ = std::move(current_);
        current_ = Entry{std::string(key), clock_()};
    } else if (is_current) {
        // Only the current key can leave. If b is reported hovered before a is reported left, the
        // late report for a changes nothing.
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
    // The 150 ms run from previous_->since. After a plain leave that is the moment of leaving;
    // after a direct change to another key it is the moment the old key became hovered, so one
    // hovered for longer gets no fade out.
    if (previous_ && previous_->key == key && clock_() - previous_->since < std::chrono::milliseconds(150))
        return {Phase::Out, hover_animation_id(key, "out", epoch_, previous_->since)};
    return {};
}

HoverTracker& hover_tracker() {
    // Allocated once and not deleted, so it stays usable while other statics are destroyed at
    // exit.
    static HoverTracker* tracker = new HoverTracker(steady_clock());
    return *tracker;
}

// The moment is part of the id, so each new hover gets an animation of its own. Key "row" entering
// 1.5 ms after the epoch gives "row-in" with 1500. A moment not after the epoch gives 0, which
// keeps a negative count out of the unsigned cast.
AnimationId hover_animation_id(std::string_view key, std::string_view phase, Instant epoch, Instant moment) {
    const auto micros = moment > epoch ? std::chrono::duration_cast<std::chrono::microseconds>(moment - epoch).count()
                                       : 0;
    return {fmt::format("{}-{}", key, phase), static_cast<std::uint64_t>(micros)};
}

std::uint8_t alpha_byte(float value) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0 and does not
    // reach the cast.
    if (!(value > 0)) return 0;
    if (value >= 255.0F) return 255;
    return static_cast<std::uint8_t>(std::round(value));
}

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

// p while fading in, 1 − p while fading out.
float shown(HoverTracker::Phase phase, float p) { return phase == HoverTracker::Phase::In ? p : 1.0F - p; }

HoverLayer box(float radius, colour::Hsla background) {
    return {HoverLayer::Kind::Box, radius, background, 0, 0, 1};
}

colour::Hsla with_alpha_byte(colour::Colour rgb, std::uint8_t alpha) {
    return colour::hsla_from_rgb(rgb, static_cast<float>(alpha) / 255.0F);
}

}  // namespace

HoverLayer hover_fade(const HoverContext& c, std::string_view key, colour::Hsla colour, float corner_radius) {
    auto p = progress(c, key);
    if (!p) return {};
    colour::Hsla faded = colour;
    // Scales the colour's own alpha: with 0.4 and a progress of 0.25 the layer has 0.1 fading in
    // and 0.3 fading out.
    faded.a = shown(p->first, p->second) * colour.a;
    return box(corner_radius, faded);
}

HoverLayer hover_fade_tint(const HoverContext& c, std::string_view key, float corner_radius, colour::Hsla colour) {
    return hover_fade(c, key, colour, corner_radius);
}

HoverLayer hover_fade_ink(const HoverContext& c, std::string_view key, float corner_radius) {
    auto p = progress(c, key);
    if (!p) return {};
    return box(corner_radius, glass_ui::ink(0.07F * shown(p->first, p->second)));
}

HoverLayer hover_fade_icon(const HoverContext& c, std::string_view key, float corner_radius, float hover_alpha,
                           float rest_alpha) {
    auto p = progress(c, key);
    if (!p) return {};
    // Only the difference between the two alphas is drawn: 0.10 hovered and 0.04 at rest give at
    // most 0.06.
    return box(corner_radius, glass_ui::ink((hover_alpha - rest_alpha) * shown(p->first, p->second)));
}

HoverLayer hover_fade_wash(const HoverContext& c, std::string_view key, colour::Colour rgb) {
    auto p = progress(c, key);
    if (!p) return {};
    // Fully shown this is 15.3, rounded to an alpha byte of 15.
    return box(0, with_alpha_byte(rgb, alpha_byte(255.0F * 0.06F * shown(p->first, p->second))));
}

HoverLayer hover_fade_wash_scaled(const HoverContext& c, std::string_view key, colour::Colour rgb, float factor) {
    auto p = progress(c, key);
    if (!p) return {};
    // With a factor of 1 and fully shown this is 127.5, rounded to 128. Larger factors are capped
    // at 255.
    return box(0, with_alpha_byte(rgb, alpha_byte(255.0F * 0.5F * factor * shown(p->first, p->second))));
}

HoverLayer hover_fade_plate(const HoverContext& c, std::string_view key, colour::Colour rgb) {
    auto p = progress(c, key);
    if (!p) return {};
    // The colour is packed with its alpha in the lowest byte, so 0x336699 becomes 0x3366991f. That
    // alpha stays fixed; the fade travels in the last field.
    return {HoverLayer::Kind::Plate, 0, {0, 0, 0, 0}, 1, (rgb << 8) | 0x1f, shown(p->first, p->second)};
}

HoverLayer hover_fade_row(const HoverContext& c, std::string_view key, std::uint8_t level, colour::Colour rgb,
                          float factor) {
    auto p = progress(c, key);
    if (!p) return {};
    // The factor sets the alpha byte and the fade stays separate: 0.5 gives 63.75, rounded to 64,
    // so 0x336699 becomes 0x33669940.
    return {HoverLayer::Kind::Plate, 0, {0, 0, 0, 0}, level, (rgb << 8) | alpha_byte(255.0F * 0.5F * factor),
            shown(p->first, p->second)};
}

}  // namespace launcher_view
