// The pending queue's replacements and the currencies the shop can offer.
#include <algorithm>
#include <cstdio>

#include "wardrobe/wardrobe.hpp"

namespace wardrobe {

// Only removes; adding `next` is left to the caller. An equip drops queued equips for its own slot
// and leaves other slots and visibility alone, while a visibility change drops every queued
// visibility change.
void supersede_pending_change(std::vector<Change>& pending, const Change& next) {
    const auto* equip = std::get_if<Change::Equip>(&next.what);
    std::erase_if(pending, [&](const Change& queued) {
        if (!equip) return std::holds_alternative<Change::Visible>(queued.what);
        const auto* same = std::get_if<Change::Equip>(&queued.what);
        return same && same->slot == equip->slot;
    });
}

// The match is exact: "fr" gives "fr_fr", but "fr_CH" or "FR" falls to "en_us".
std::string_view content_language_key(std::string_view ui_code) {
    if (ui_code == "fr") return "fr_fr";
    if (ui_code == "de") return "de_de";
    return "en_us";
}

// Tries the asked language, then English, then the id, so there is a text to show even for an
// entry without names.
std::string localized_name(const Entry& entry, std::string_view key) {
    if (auto found = entry.names.find(std::string(key)); found != entry.names.end()) return found->second;
    if (auto english = entry.names.find("en_us"); english != entry.names.end()) return english->second;
    return entry.id;
}

// The amount counts hundredths, and the remainder is padded to two digits: 1205 in "CHF" gives
// "12.05 CHF", not "12.5 CHF". Anything below 1 gives no text.
std::optional<std::string> purchase_amount_text(const Purchase& purchase) {
    if (purchase.amount < 1) return std::nullopt;
    char cents[8];
    std::snprintf(cents, sizeof cents, "%02d", static_cast<int>(purchase.amount % 100));
    return std::to_string(purchase.amount / 100) + "." + cents + " " + purchase.currency;
}

// Keeps the catalogue's order, which choose_currency relies on when it falls back to the first one
// offered. An item with no prices at all rules nothing out, but a set without a price in the
// currency does.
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
