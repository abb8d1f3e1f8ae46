// The pending queue's replacements and the currencies the shop can offer.
#include <algorithm>

#include "wardrobe/wardrobe.hpp"

namespace wardrobe {

void supersede_pending_change(std::vector<Change>& pending, const Change& next) {
    const auto* equip = std::get_if<Change::Equip>(&next.what);
    std::erase_if(pending, [&](const Change& queued) {
        if (!equip) return std::holds_alternative<Change::Visible>(queued.what);
        const auto* same = std::get_if<Change::Equip>(&queued.what);
        return same && same->slot == equip->slot;
    });
}

std::vector<std::string> offered_currencies(const Catalogue& catalogue) {
    std::vector<std::string> offered;
    for (const auto& currency : catalogue.currencies) {
        const auto priced = [&](const PriceMap& prices) { return prices.contains(currency); };
        const bool items = std::ranges::all_of(catalogue.items, [&](const Entry& item) {
            return item.prices.empty() || priced(item.prices);
        });
        const bool sets = std::ranges::all_of(catalogue.sets, [&](const Set& set) { return priced(set.prices); });
        const bool supporter =
            !catalogue.supporter || (priced(catalogue.supporter->min) && priced(catalogue.supporter->max));
        if (items && sets && supporter) offered.push_back(currency);
    }
    return offered;
}

}  // namespace wardrobe
