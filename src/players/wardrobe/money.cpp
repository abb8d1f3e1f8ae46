// The shop's money rules: price texts, the currency a player sees first, and
// what a set costs someone who owns part of it.
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "platform/environment.hpp"
#include "wardrobe/wardrobe.hpp"

namespace wardrobe {

namespace {

// The dot counts too, so that an encoding such as ".UTF-8" ends the region.
bool separator(char c) { return c == '-' || c == '.' || c == '_'; }

// Reads the region as the part between the first two separators: "de_CH.UTF-8" gives "CH" and so
// "CHF". A part that is not two characters long gives USD, as "zh-Hant-TW" does with "Hant".
std::string preferred_code(std::optional<std::string_view> locale) {
    if (!locale) return "USD";
    const auto first = std::ranges::find_if(*locale, separator);
    if (first == locale->end()) return "USD";
    const auto from = first + 1;
    std::string region(from, std::find_if(from, locale->end(), separator));
    if (region.size() != 2) return "USD";
    // Only ASCII letters are raised, whatever the process locale, so "fr-ch" matches "CH" as well.
    for (auto& c : region)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (region == "CH" || region == "LI") return "CHF";
    if (region == "GB") return "GBP";
    static constexpr std::array<std::string_view, 26> euro = {"AT", "BE", "CY", "DE", "EE", "ES", "FI", "FR", "GR",
                                                              "HR", "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PT",
                                                              "SI", "SK", "AD", "MC", "SM", "VA", "ME", "XK"};
    return std::ranges::find(euro, region) != euro.end() ? "EUR" : "USD";
}

}  // namespace

// 0 stands for no price in this currency, so callers cannot tell a missing price from a listed
// zero.
std::uint32_t price_in(const PriceMap& prices, std::string_view currency) {
    const auto found = prices.find(std::string(currency));
    return found == prices.end() ? 0 : found->second;
}

// Whole-number arithmetic on hundredths avoids rounding: 1234 in USD gives "$12.34" and 5 gives
// "$0.05". A code without a symbol here follows the number, as in "12.34 SEK".
std::string format_price(std::uint32_t amount, std::string_view currency) {
    const auto number = fmt::format("{}.{:02}", amount / 100, amount % 100);
    if (currency == "USD") return "$" + number;
    if (currency == "EUR") return "\u20ac" + number;
    if (currency == "GBP") return "\u00a3" + number;
    if (currency == "CHF") return "CHF " + number;
    return fmt::format("{} {}", number, currency);
}

// The locale's currency comes first, then USD, then the first one offered. The result is empty
// only when nothing is offered.
std::optional<std::string> choose_currency(std::span<const std::string> offered, std::optional<std::string_view> locale) {
    const auto preferred = preferred_code(locale);
    if (std::ranges::find(offered, preferred) != offered.end()) return preferred;
    if (std::ranges::find(offered, std::string_view("USD")) != offered.end()) return "USD";
    if (offered.empty()) return std::nullopt;
    return offered.front();
}

std::optional<std::string> preferred_locale() {
    // LANGUAGE is a priority list ("fr_CH:fr:en"); the others name one locale.
    if (auto list = platform::env::text("LANGUAGE")) {
        // Without a colon the whole text is taken. A list that starts with a colon has an empty
        // first entry, and the search goes on to the variables below.
        auto first = list->substr(0, list->find(':'));
        if (!first.empty()) return first;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto value = platform::env::text(name)) return value;
    return std::nullopt;
}

// A choice that is still offered stays, whatever the locale says. Otherwise it is chosen anew, and
// becomes empty if the catalogue offers no currency.
void keep_shop_currency(std::optional<std::string>& shop_currency, const Catalogue& catalogue,
                        std::optional<std::string_view> locale) {
    const auto offered = offered_currencies(catalogue);
    if (shop_currency && std::ranges::find(offered, *shop_currency) != offered.end()) return;
    shop_currency = choose_currency(offered, locale);
}

// Someone who owns part of a set pays the share of its price that the missing items make up. With
// three items at 500 and a set at 1000, owning one leaves 1000 of 1500, so the amount is 667.
OwnerPrice set_price_for_owner(const Set& set, const Catalogue& catalogue, std::span<const std::string> owned,
                               std::string_view currency) {
    const auto item_price = [&](const std::string& id) -> std::uint64_t {
        const auto item = std::ranges::find(catalogue.items, id, &Entry::id);
        // An item that is missing from the catalogue or has no price weighs nothing in the share,
        // but still counts in `price.owned` when the player has it.
        return item == catalogue.items.end() ? 0 : price_in(item->prices, currency);
    };
    // Sums of 32-bit prices can pass 32 bits, and their product with the
    // price 64: both are kept wide, and the result never passes the set's own.
    std::uint64_t full = 0, unowned = 0;
    OwnerPrice price;
    for (const auto& id : set.items) {
        const auto value = item_price(id);
        full += value;
        if (std::ranges::find(owned, id) != owned.end()) {
            ++price.owned;
        } else {
            unowned += value;
        }
    }
    const std::uint32_t base = price_in(set.prices, currency);
    // With nothing owned the set's price is used as it stands, without looking at the item prices.
    if (price.owned == 0) {
        price.amount = base;
    } else if (full != 0) {
        // Adding half the divisor rounds to the nearest unit: (1000 * 1000 + 750) / 1500 is 667,
        // where plain division would give 666. The check above keeps `full` from being zero here.
        const auto scaled = (static_cast<unsigned __int128>(unowned) * base + full / 2) / full;
        price.amount = static_cast<std::uint32_t>(std::min<unsigned __int128>(scaled, base));
    }
    return price;
}

}  // namespace wardrobe
