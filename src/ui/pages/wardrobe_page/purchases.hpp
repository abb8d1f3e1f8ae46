// The purchases list's status pill.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "colour/colour.hpp"

namespace wardrobe_page {

// Exact, case and all: only a paid or partly refunded purchase is shown as positive.
bool purchase_positive(std::string_view status);

struct StatusPill {
    std::string label;
    std::optional<colour::Hsla> background;
    std::optional<colour::Hsla> border;  // 1 px on all sides
    colour::Hsla text_colour;
    double height = 24, padding_x = 9, radius = 8;
    std::string_view font_family = "Geist";
    double font_size = 12;
    int font_weight = 500;
};

// Reads the thread's look flags (light or dark).
StatusPill purchase_status_pill(bool positive, std::string label);

}  // namespace wardrobe_page
