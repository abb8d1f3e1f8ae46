// The glass switch with its sliding knob, and the rows that present one setting.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "glass_ui/widget.hpp"

namespace glass_ui {

using SteadyInstant = std::chrono::steady_clock::time_point;

// The last state drawn for each switch id and when it last changed, so a
// change slides for 200 ms. Entries whose change is over 200 ms old are
// dropped as others are looked up, so the table stays as small as the
// switches that moved lately plus those drawn since.
class KnobFlips {
public:
    // The instant of `id`'s last change when it lies under 200 ms before `now`;
    // records a change when `on` differs from the stored state.
    std::optional<SteadyInstant> recent_flip(std::string_view id, bool on, SteadyInstant now);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        bool state = false;
        std::optional<SteadyInstant> flip;
    };
    void prune(SteadyInstant now);
    std::map<std::string, Entry, std::less<>> entries_;
    std::optional<SteadyInstant> last_prune_;
};

inline constexpr std::chrono::milliseconds knob_slide_time{200};

// Where the knob is drawn: at rest, or sliding under an animation keyed by the
// change, so a second change within 200 ms starts afresh from its own start.
struct Knob {
    float left = 0;  // px from the track's left edge, this frame
    float from = 0;  // where the slide started
    float to = 0;    // where it rests
    std::optional<std::string> animation_name;  // "{id}-knob" while sliding
    std::uint64_t animation_number = 0;         // µs from the reference instant to the change
    bool sliding = false;
};

// The knob for `id` drawn `on` at `now`: start 4, travel 16. `reference` is the
// window's first keyed instant; with motion off the slide stands at its end.
Knob knob_slide(KnobFlips& flips, std::string_view id, bool on, SteadyInstant now, SteadyInstant reference,
                bool motion_off);

struct Switch {
    Box track;  // 40 × 24, fully rounded
    Hsla knob_fill;
    Knob knob;  // 16 × 16, 4 px from the top
};
Switch toggle_switch(KnobFlips& flips, std::string id, bool on, colour::Colour on_track, colour::Colour on_knob,
                     const appearance::Palette& palette, SteadyInstant now, SteadyInstant reference,
                     bool motion_off);

struct SettingRow {
    Box box;          // wraps: the control drops below the label column when narrow
    Box label_column;  // at least 240 px
    Text title;
    std::optional<Box> description_box;
    Text description;  // the style the caller's description takes
    Box control_box;
    bool has_control = false;
    bool wide = false;  // label stacked above a full-width body
};
// A row with the label and an optional description beside an optional control.
SettingRow setting_row(std::string label, bool has_description, bool has_control);
// The label above a full-width body.
SettingRow setting_row_wide(std::string label, bool has_description);

}  // namespace glass_ui
