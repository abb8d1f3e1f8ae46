// Which element is hovered now and which was before, with the moments that
// changed, and the layers that fade a highlight in and out from them.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "colour/colour.hpp"
#include "launcher_view/shared/animations.hpp"

namespace launcher_view {

class HoverTracker {
public:
    explicit HoverTracker(Clock clock);

    // A hover listener's report: the element `key` was entered or left. The
    // caller redraws its window afterwards, whether or not anything changed.
    void record_hover(std::string_view key, bool hovered);
    bool is_hovered(std::string_view key) const;

    enum class Phase : std::uint8_t { None, In, Out };
    struct State {
        Phase phase = Phase::None;
        AnimationId id;  // set for In and Out
    };
    // What `key`'s layer shows now: fading in while current, fading out for
    // 150 ms after it stopped being current, else nothing.
    State layer_state(std::string_view key) const;

private:
    struct Entry {
        std::string key;
        Instant since;
    };
    Clock clock_;
    Instant epoch_;
    mutable std::mutex mutex_;
    std::optional<Entry> current_;
    std::optional<Entry> previous_;
};

// The process's tracker, on the steady clock.
HoverTracker& hover_tracker();

// "{key}-{phase}" and the whole microseconds from `epoch` to `moment` (0 before it).
AnimationId hover_animation_id(std::string_view key, std::string_view phase, Instant epoch, Instant moment);

// A layer laid over its element's whole box: nothing, a plain box with a
// background, or a glass plate (which the plate widget draws) at an opacity.
struct HoverLayer {
    enum class Kind : std::uint8_t { Empty, Box, Plate };
    Kind kind = Kind::Empty;
    float corner_radius = 0;
    colour::Hsla background{0, 0, 0, 0};
    std::uint8_t plate_level = 0;
    std::uint32_t plate_tint_rgba = 0;  // 0xRRGGBBAA
    float opacity = 1;
};

// Each reads the tracker and eases by the "quick" token in `store`.
struct HoverContext {
    const HoverTracker& tracker;
    AnimationStore& store;
    MotionAnimation animation;  // motion_animation(motion::quick) by default
};
HoverContext hover_context(const HoverTracker& tracker, AnimationStore& store);

HoverLayer hover_fade(const HoverContext& c, std::string_view key, colour::Hsla colour, float corner_radius);
HoverLayer hover_fade_tint(const HoverContext& c, std::string_view key, float corner_radius, colour::Hsla colour);
// A layer that ends at `end` itself: the kit's glass layers, whose colour is
// the hover alpha over the resting one (the ink delta of the icon buttons and rows).
HoverLayer hover_fade_delta(const HoverContext& c, std::string_view key, colour::Hsla end, float corner_radius);
HoverLayer hover_fade_ink(const HoverContext& c, std::string_view key, float corner_radius);
HoverLayer hover_fade_icon(const HoverContext& c, std::string_view key, float corner_radius, float hover_alpha,
                           float rest_alpha);
HoverLayer hover_fade_wash(const HoverContext& c, std::string_view key, colour::Colour rgb);
HoverLayer hover_fade_wash_scaled(const HoverContext& c, std::string_view key, colour::Colour rgb, float factor);
HoverLayer hover_fade_plate(const HoverContext& c, std::string_view key, colour::Colour rgb);
HoverLayer hover_fade_row(const HoverContext& c, std::string_view key, std::uint8_t level, colour::Colour rgb,
                          float factor);

// An alpha byte: nearest integer, halves away from zero, negative as 0.
std::uint8_t alpha_byte(float value);

}  // namespace launcher_view
