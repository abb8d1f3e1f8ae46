// The Shop's price labels: the supporter's least amount, a part-owned set's
// scaled price, "Owned", and the set rule before the item rule.
#include <gtest/gtest.h>

#include "wardrobe_page/shop.hpp"

namespace {

using shop::PriceLabel;

wardrobe::Entry item(std::string id, wardrobe::PriceMap prices) {
    wardrobe::Entry entry;
    entry.id = std::move(id);
    entry.prices = std::move(prices);
    return entry;
}

wardrobe::Set set_of(std::string id, std::vector<std::string> items, wardrobe::PriceMap prices) {
    wardrobe::Set set;
    set.id = std::move(id);
    set.items = std::move(items);
    set.prices = std::move(prices);
    return set;
}

TEST(ShopPriceLabel, EachKindOfOfferReadsItsRule) {
    wardrobe::Catalogue catalogue;
    catalogue.items = {item("a", {{"USD", 200}}), item("b", {{"USD", 300}}), item("c", {{"USD", 500}}),
                       item("both", {{"USD", 1}}), item("euro-only", {{"EUR", 100}})};
    catalogue.sets = {set_of("trio", {"a", "b", "c"}, {{"USD", 800}}), set_of("empty", {}, {{"USD", 100}}),
                      set_of("both", {"b"}, {{"USD", 250}})};
    catalogue.supporter = wardrobe::Supporter{"heart", {{"USD", 500}}, {{"USD", 2000}}};
    const std::vector<std::string> owned = {"a"};
    const struct {
        const char* offer;
        const char* currency;
        PriceLabel label;
    } cases[] = {
        {"founder_set", "USD", {}},
        {"heart", "USD", {"$5.00+", false}},
        {"heart", "EUR", {"€0.00+", false}},  // no least amount in the currency
        {"trio", "USD", {"$6.40", false}},     // (800 × 800 + 500) / 1000
        {"empty", "USD", {"Owned", true}},     // nothing left to own
        {"both", "USD", {"$2.50", false}},     // a set's and an item's id: the set rule
        {"a", "USD", {"Owned", true}},
        {"b", "USD", {"$3.00", false}},
        {"euro-only", "USD", {}},
        {"unknown", "USD", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shop::shop_price_label(c.offer, catalogue, owned, c.currency), c.label) << c.offer << " " << c.currency;

    const std::vector<std::string> everything = {"a", "b", "c", "heart"};
    EXPECT_EQ(shop::shop_price_label("trio", catalogue, everything, "USD"), (PriceLabel{"Owned", true}));
    EXPECT_EQ(shop::shop_price_label("heart", catalogue, everything, "USD"), (PriceLabel{"Owned", true}));
}

}  // namespace
