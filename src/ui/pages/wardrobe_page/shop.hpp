// The Shop's plain view data.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "wardrobe/wardrobe.hpp"

namespace shop {

// The founder set's own offer id; the listing labels it itself.
inline constexpr std::string_view founder_set = "founder_set";

// The short text under an offer's name: its price in the currency, "Owned",
// or the supporter offer's least amount with a plus sign. `owned` says whether
// the player has it, so buttons never decide by comparing texts.
struct PriceLabel {
    std::string text;
    bool owned = false;
    bool operator==(const PriceLabel&) const = default;
};
PriceLabel shop_price_label(std::string_view offer, const wardrobe::Catalogue& catalogue,
                            std::span<const std::string> owned, std::string_view currency);

}  // namespace shop
