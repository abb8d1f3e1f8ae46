// A short row of mutually exclusive options in one tray, for any value type.
// The option equal to the current value is drawn selected; a click hands the
// option's position to the caller, who maps it back to its value.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "glass_ui/widget.hpp"

namespace glass_ui {

template <class T>
struct Choice {
    T value;
    std::string_view label;  // English; shown translated, used as is in the id
};

struct Strip {
    float height = 0;
    Hsla colour;
    bool bottom = false;
    bool operator==(const Strip&) const = default;
};

struct TrayOption {
    Box box;  // id "{tray}-{label}"
    Text label;
    bool selected = false;
    std::vector<Strip> strips;  // the flat look's selected option carries a card's two edges
    std::size_t position = 0;   // the click payload's index into the option list
};

struct Tray {
    Box box;
    std::vector<TrayOption> options;
    bool glass = false;
};

// Which options are selected, position by position.
template <class T>
std::vector<bool> selected_options(std::span<const Choice<T>> options, const T& current) {
    std::vector<bool> out;
    out.reserve(options.size());
    for (const auto& option : options) out.push_back(option.value == current);
    return out;
}

// The tray itself from already decided selection flags; the palette's `glass`
// flag picks the look.
Tray build_tray(std::string_view id, std::span<const std::string_view> labels, const std::vector<bool>& selected,
                const appearance::Palette& palette);

template <class T>
Tray segmented_choice(std::string_view id, std::span<const Choice<T>> options, const T& current,
                      const appearance::Palette& palette) {
    std::vector<std::string_view> labels;
    labels.reserve(options.size());
    for (const auto& option : options) labels.push_back(option.label);
    return build_tray(id, labels, selected_options(options, current), palette);
}

// The mods page's source tray's last child: "CurseForge (coming soon)", dimmed, no listener.
TrayOption coming_soon_entry(const appearance::Palette& palette);

}  // namespace glass_ui
