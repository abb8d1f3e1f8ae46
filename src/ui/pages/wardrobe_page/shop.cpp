/*
 * Works out the short text under a shop offer. The checks run from the special offers to the plain
 * ones and the first match returns, so the supporter offer keeps its plus sign even if the
 * catalogue also lists it as an item. An id that matches nothing gets an empty label.
 */
#include "wardrobe_page/shop.hpp"

#include <algorithm>

#include "i18n/i18n.hpp"

namespace shop {

namespace {

PriceLabel owned_label() { return {std::string(i18n::translate("Owned")), true}; }

std::uint32_t price_in(const wardrobe::PriceMap& prices, std::string_view currency) {
    const auto found = prices.find(std::string(currency));
    return found == prices.end() ? 0 : found->second;
}

}  // namespace

PriceLabel shop_price_label(std::string_view offer, const wardrobe::Catalogue& catalogue,
                            std::span<const std::string> owned, std::string_view currency) {
    const auto has = [&](std::string_view id) { return std::ranges::find(owned, id) != owned.end(); };
    if (offer == founder_set) return {};
    if (const auto& supporter = catalogue.supporter; supporter && supporter->item == offer) {
        if (has(offer)) return owned_label();
        return {wardrobe::format_price(price_in(supporter->min, currency), currency) + "+", false};
    }
    if (const auto set = std::ranges::find(catalogue.sets, offer, &wardrobe::Set::id); set != catalogue.sets.end()) {
        // A set is judged by its pieces, not by its own id: with 2 of 3 owned, the label is still
        // a price.
        const auto price = wardrobe::set_price_for_owner(*set, catalogue, owned, currency);
        if (price.owned == set->items.size()) return owned_label();
        return {wardrobe::format_price(price.amount, currency), false};
    }
    if (has(offer)) return owned_label();
    if (const auto item = std::ranges::find(catalogue.items, offer, &wardrobe::Entry::id); item != catalogue.items.end()) {
        // An item with no price in this currency falls through to the empty label, not to a price
        // of zero.
        const auto found = item->prices.find(std::string(currency));
        if (found != item->prices.end()) return {wardrobe::format_price(found->second, currency), false};
    }
    return {};
}

}  // namespace shop
