/*
 * Checks how a purchase is shown: its status pill, price, item name and date. The pill tests first
 * sort status codes into positive and not, then compare the pill's colours under the dark and the
 * light look. The row tests build purchases with a small helper and pass them to the text
 * functions. Two pieces of process-wide state are changed on the way, the look and the time zone,
 * so later tests depend on their being put back.
 */
#include "wardrobe_page/purchases.hpp"

#include <gtest/gtest.h>

#include <ctime>

#include "glass_ui/glass_ui.hpp"
#include "support/scoped.hpp"

namespace wardrobe_page {
namespace {

TEST(PurchasePill, OnlyPaidAndPartlyRefundedArePositive) {
    struct Case {
        const char* status;
        bool positive;
    };
    // The codes are matched exactly, so "Paid" with a capital is not positive, and an unknown or
    // empty status falls to the neutral side.
    const Case cases[] = {{"paid", true},     {"partly_refunded", true}, {"Paid", false},
                          {"refunded", false}, {"pending", false},        {"", false}};
    for (const auto& c : cases) EXPECT_EQ(purchase_positive(c.status), c.positive) << c.status;
}

TEST(PurchasePill, PositiveFillsNeutralOutlines) {
    // The look is one shared object handed out by reference. It is copied here, set to its
    // defaults for the dark checks, and restored on the last line.
    const auto saved = glass_ui::look_state();
    glass_ui::look_state() = {};
    const auto dark = purchase_status_pill(true, "Paid");
    EXPECT_EQ(dark.label, "Paid");
    ASSERT_TRUE(dark.background);
    EXPECT_FLOAT_EQ(dark.background->a, glass_ui::success_colour().a * 0.16f);
    EXPECT_FALSE(dark.border);
    EXPECT_EQ(colour::rgb_from_hsla(dark.text_colour), 0xB8F5CFu);

    glass_ui::look_state().light = true;
    EXPECT_EQ(purchase_status_pill(true, "Paid").text_colour, glass_ui::success_colour());

    const auto neutral = purchase_status_pill(false, "Refunded");
    EXPECT_FALSE(neutral.background);
    ASSERT_TRUE(neutral.border);
    EXPECT_EQ(*neutral.border, glass_ui::ink(0.16f));
    EXPECT_EQ(neutral.text_colour, glass_ui::ink(0.7f));
    glass_ui::look_state() = saved;
}

}  // namespace
}  // namespace wardrobe_page

namespace wardrobe_page {
namespace {

wardrobe::Purchase bought(std::string item, std::int64_t amount, std::string status = "paid", std::int64_t at = 0) {
    return {"txn_1", std::move(item), amount, "EUR", std::move(status), at};
}

TEST(PurchaseRow, StatusPriceNameAndDate) {
    const std::pair<const char*, const char*> statuses[] = {
        {"paid", "Paid"},           {"refunded", "Refunded"}, {"partly_refunded", "Partly refunded"},
        {"charged_back", "Charged back"}, {"pending", "pending"}, {"Paid", "Paid"},
    };
    // A code without a text of its own is shown unchanged, as "pending" is.
    for (const auto& [status, text] : statuses) EXPECT_EQ(purchase_status_text(status), text) << status;

    // Amounts are in hundredths: 1234 becomes 12.34, and 5 needs its padding zero. Zero and less
    // read "Free".
    const std::pair<std::int64_t, const char*> prices[] = {
        {0, "Free"}, {-5, "Free"}, {1, "0.01 EUR"}, {5, "0.05 EUR"}, {1234, "12.34 EUR"}, {100, "1.00 EUR"}};
    for (const auto& [amount, text] : prices) EXPECT_EQ(purchase_price_text(bought("hat", amount)), text) << amount;

    wardrobe::Catalogue catalogue;
    wardrobe::Entry hat;
    hat.id = "hat";
    hat.names = {{"fr_fr", "Chapeau"}, {"en_us", "Hat"}};
    wardrobe::Entry cap;
    cap.id = "cap";
    cap.names = {{"fr_fr", "Casquette"}};
    catalogue.items = {hat, cap};
    const struct {
        std::string item;
        const wardrobe::Catalogue* catalogue;
        std::string_view ui;
        std::string name;
    } names[] = {
        {"hat", &catalogue, "fr", "Chapeau"}, {"hat", &catalogue, "pt-br", "Hat"}, {"cap", &catalogue, "de", "cap"},
        {"cap", &catalogue, "fr", "Casquette"}, {"gone", &catalogue, "fr", "gone"}, {"hat", nullptr, "fr", "hat"},
        {"founder_set", nullptr, "en", "The founder set"},
    };
    // The name is looked up in the interface language, then in en_us, then the id is used. "cap"
    // in German has neither, so it stays "cap".
    for (const auto& c : names)
        EXPECT_EQ(purchase_item_name(bought(c.item, 1), c.catalogue, wardrobe::content_language_key(c.ui)), c.name)
            << c.item << " " << c.ui;

    for (const auto& [zone, day] : {std::pair{"UTC", "1970-01-01"}, {"EST5", "1969-12-31"}, {"JST-9", "1970-01-01"}}) {
        // The C library reads TZ again when tzset is called. POSIX signs count westward: EST5 puts
        // second 0 at 19:00 the day before, JST-9 at 09:00 the same day.
        support::ScopedEnv tz{{"TZ", zone}};
        ::tzset();
        EXPECT_EQ(purchase_date_text(0), day) << zone;
    }
    ::tzset();
    // A year too large for the calendar fields gives an empty text.
    EXPECT_EQ(purchase_date_text(INT64_MAX), "");
    EXPECT_EQ(purchase_date_text(INT64_MIN), "");
}

}  // namespace
}  // namespace wardrobe_page
