// The purchases list's status pill.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <cstdint>

#include "colour/colour.hpp"
#include "wardrobe/wardrobe.hpp"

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

// The status as the row shows it, translated; one the launcher does not know
// (an order not confirmed yet, say) shows the service's own word.
std::string purchase_status_text(std::string_view status);
// The local calendar date of `at` as "%Y-%m-%d"; empty past what the clock holds.
std::string purchase_date_text(std::int64_t at);
// "The founder set", the catalogue's name in the language key, else the item id.
std::string purchase_item_name(const wardrobe::Purchase& purchase, const wardrobe::Catalogue* catalogue,
                               std::string_view key);
// The amount with its currency, or "Free".
std::string purchase_price_text(const wardrobe::Purchase& purchase);

}  // namespace wardrobe_page
