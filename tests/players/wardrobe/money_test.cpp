// The shop's price texts, its first currency and a part-owned set's price.
#include <gtest/gtest.h>

#include <limits>

#include "support/scoped.hpp"
#include "wardrobe/service.hpp"
#include "wardrobe/wardrobe.hpp"

namespace {

using wardrobe::OwnerPrice;

// Amounts are whole cents, so 5 becomes $0.05 and the largest 32-bit amount still prints exactly.
// USD, EUR and GBP get a sign and CHF its code in front; any other text goes behind the number as
// given. The match is case-sensitive, so "usd" gets no dollar sign.
TEST(ShopMoney, PricesAreCentsWithTheSignOrCodeOfTheirCurrency) {
    const struct {
        std::uint32_t amount;
        const char* currency;
        const char* text;
    } cases[] = {
        {0, "USD", "$0.00"},          {5, "USD", "$0.05"},         {100, "USD", "$1.00"},
        {123456, "USD", "$1234.56"},  {1250, "EUR", "€12.50"},     {1250, "GBP", "£12.50"},
        {1250, "CHF", "CHF 12.50"},   {1250, "SEK", "12.50 SEK"},  {1250, "usd", "12.50 usd"},
        {1250, "EURO", "12.50 EURO"}, {4294967295u, "USD", "$42949672.95"},
    };
    for (const auto& c : cases) EXPECT_EQ(wardrobe::format_price(c.amount, c.currency), c.text) << c.amount << c.currency;
}

TEST(ShopMoney, TheFirstCurrencyFollowsTheLocalesRegionAmongTheOffered) {
    // USD stands last on purpose: a row that falls back to USD can't pass merely by taking the
    // first code.
    const std::vector<std::string> all = {"GBP", "EUR", "CHF", "USD"};
    // The region decides, not the language: fr-CH gives CHF. Either separator works, the region
    // may be lower case, and an encoding such as ".UTF-8" is ignored.
    const struct {
        std::optional<std::string_view> locale;
        const char* code;
    } cases[] = {
        {"en-US", "USD"}, {"de-AT", "EUR"},       {"fr-CH", "CHF"}, {"en_GB.UTF-8", "GBP"}, {"de-de", "EUR"},
        {"sr-Latn-ME", "USD"}, {"en", "USD"},     {std::nullopt, "USD"}, {"C", "USD"},     {"it_LI", "CHF"},
    };
    for (const auto& c : cases) EXPECT_EQ(wardrobe::choose_currency(all, c.locale), c.code) << c.locale.value_or("none");
    // No USD offered: the first code; nothing offered: none.
    EXPECT_EQ(wardrobe::choose_currency(std::vector<std::string>{"EUR", "GBP"}, "en-US"), "EUR");
    // An empty offer gives no currency, rather than a default the shop couldn't charge in.
    EXPECT_EQ(wardrobe::choose_currency({}, "en-US"), std::nullopt);
}

TEST(ShopMoney, ThePreferredLocaleIsTheFirstLanguageElseTheLocaleVariables) {
    // All sources disagree, so each check shows which one was read. LC_MESSAGES stays unset
    // throughout.
    support::ScopedEnv env{{"LANGUAGE", "fr_CH:fr:en"}, {"LC_ALL", "de_AT.UTF-8"}, {"LC_MESSAGES", std::nullopt},
                           {"LANG", "en_GB.UTF-8"}};
    EXPECT_EQ(wardrobe::preferred_locale(), "fr_CH");
    // Each step takes away the source just used, and the next in line must answer.
    env.set("LANGUAGE", std::nullopt);
    EXPECT_EQ(wardrobe::preferred_locale(), "de_AT.UTF-8");
    env.set("LC_ALL", "");
    EXPECT_EQ(wardrobe::preferred_locale(), "en_GB.UTF-8");
    env.set("LANG", std::nullopt);
    EXPECT_EQ(wardrobe::preferred_locale(), std::nullopt);
}

// The function changes `pick` in place, and the locale only matters once the present pick is no
// longer offered.
TEST(ShopMoney, ThePickStaysWhileOfferedAndIsChosenAgainWhenNot) {
    wardrobe::Catalogue catalogue;
    catalogue.currencies = {"USD", "GBP"};
    std::optional<std::string> pick = "GBP";
    wardrobe::keep_shop_currency(pick, catalogue, "en-US");
    EXPECT_EQ(pick, "GBP");
    // GBP is gone, so de-DE picks EUR even though USD is offered too.
    catalogue.currencies = {"EUR", "USD"};
    wardrobe::keep_shop_currency(pick, catalogue, "de-DE");
    EXPECT_EQ(pick, "EUR");
    catalogue.sets = {wardrobe::Set{}};  // a set without prices: nothing is offered
    wardrobe::keep_shop_currency(pick, catalogue, "de-DE");
    EXPECT_EQ(pick, std::nullopt);
}

TEST(ShopMoney, APartOwnedSetCostsTheShareNotOwnedHalvesUp) {
    const auto item = [](std::string id, std::optional<std::uint32_t> usd) {
        wardrobe::Entry entry;
        entry.id = std::move(id);
        // An entry without a price has an empty list, which is different from a price of zero.
        if (usd) entry.prices = {{"USD", *usd}};
        return entry;
    };
    wardrobe::Catalogue catalogue;
    catalogue.items = {item("a", 300), item("b", 100), item("free", std::nullopt)};
    // The set costs 350 while its items cost 300 + 100. Owning "a" leaves 100 of 400 to pay for:
    // 350 * 100 / 400 = 87.5, rounded up to 88. The second number in the result counts the owned
    // items.
    wardrobe::Set set;
    set.items = {"a", "b"};
    set.prices = {{"USD", 350}};
    using Owned = std::vector<std::string>;
    EXPECT_EQ(wardrobe::set_price_for_owner(set, catalogue, Owned{}, "USD"), (OwnerPrice{350, 0}));
    EXPECT_EQ(wardrobe::set_price_for_owner(set, catalogue, Owned{"a"}, "USD"), (OwnerPrice{88, 1}));  // 87.5 up
    EXPECT_EQ(wardrobe::set_price_for_owner(set, catalogue, Owned{"a", "b"}, "USD"), (OwnerPrice{0, 2}));
    // The set has no EUR price, so the result is zero rather than a conversion.
    EXPECT_EQ(wardrobe::set_price_for_owner(set, catalogue, Owned{}, "EUR"), (OwnerPrice{0, 0}));
    // Items without a price in the currency, one owned: nothing to scale by.
    wardrobe::Set unpriced_items;
    // "missing" isn't in the catalogue at all; it adds neither to the sums nor to the owned count.
    unpriced_items.items = {"free", "missing"};
    unpriced_items.prices = {{"USD", 500}};
    EXPECT_EQ(wardrobe::set_price_for_owner(unpriced_items, catalogue, Owned{"free"}, "USD"), (OwnerPrice{0, 1}));

    // Prices near the 32-bit limit: the sums and the product stay exact, and the
    // price never passes the set's own.
    constexpr auto most = std::numeric_limits<std::uint32_t>::max();
    // Three items at the limit add up to more than 32 bits hold, and the set's price times the two
    // unowned ones passes 64 bits as well. The expected price is two thirds of the set's.
    catalogue.items = {item("x", most), item("y", most), item("z", most)};
    wardrobe::Set big;
    big.items = {"x", "y", "z"};
    big.prices = {{"USD", most}};
    EXPECT_EQ(wardrobe::set_price_for_owner(big, catalogue, Owned{"z"}, "USD"),
              (OwnerPrice{static_cast<std::uint32_t>((2ull * most + 1) / 3), 1}));
}

TEST(ShopMoney, OnlyACheckoutsTransactionIdMakesAPaymentLink) {
    EXPECT_EQ(wardrobe::pay_page_link("txn_01h"), "https://torvane.net/shop/pay?_ptxn=txn_01h");
    // 64 characters after the prefix is the longest id accepted; the list below begins again at
    // 65.
    EXPECT_TRUE(wardrobe::pay_page_link("txn_" + std::string(64, 'a')));
    // The id goes into the link's query, so a character such as "&" could add a parameter. Only
    // ASCII letters and digits may follow the lower-case prefix, and at least one must.
    for (const std::string& bad : {std::string("txn_"), "txn_" + std::string(65, 'a'), std::string("txn_a-b"), std::string("TXN_abc"),
                                  std::string("txn_a&b=c"), std::string("txn_\xc3\xa9")})
        EXPECT_FALSE(wardrobe::pay_page_link(bad)) << bad;
}

}  // namespace
