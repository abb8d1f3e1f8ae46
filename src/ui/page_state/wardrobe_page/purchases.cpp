/*
 * Builds the texts and the pill colours for a row of the purchases list from one purchase's
 * fields. The functions keep no state and don't call each other, so a row can ask for them in
 * whatever order suits it.
 */
#include "wardrobe_page/purchases.hpp"

#include <chrono>

#include <fmt/format.h>

#include "glass_ui/glass_ui.hpp"
#include "i18n/i18n.hpp"
#include "platform/local_time.hpp"

namespace wardrobe_page {

bool purchase_positive(std::string_view status) { return status == "paid" || status == "partly_refunded"; }

StatusPill purchase_status_pill(bool positive, std::string label) {
    StatusPill pill;
    pill.label = std::move(label);
    // Just one of background and border is set; the other stays empty, so a pill is either filled
    // or outlined.
    if (positive) {
        const auto success = glass_ui::success_colour();
        pill.background = success.faded(0.16f);
        pill.text_colour = glass_ui::look_state().light ? success : colour::hsla_from_rgb(0xB8F5CF);
    } else {
        pill.border = glass_ui::ink(0.16f);
        pill.text_colour = glass_ui::ink(0.7f);
    }
    return pill;
}

std::string purchase_status_text(std::string_view status) {
    if (status == "charged_back") return std::string(i18n::translate("Charged back"));
    if (status == "refunded") return std::string(i18n::translate("Refunded"));
    if (status == "partly_refunded") return std::string(i18n::translate("Partly refunded"));
    if (status == "paid") return std::string(i18n::translate("Paid"));
    return std::string(status);
}

std::string purchase_date_text(std::int64_t at) {
    // Nanoseconds since 1970 in 64 bits reach to about 2262.
    constexpr std::int64_t reach = 9'000'000'000;
    // This has to run before the time point is built: 9,000,000,000 s is 9.0e18 ns, just under the
    // 64-bit limit of about 9.22e18, and a larger value could overflow in the conversion.
    if (at > reach || at < -reach) return {};
    const auto date = platform::local_date(std::chrono::system_clock::time_point(std::chrono::seconds(at)));
    return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::string purchase_item_name(const wardrobe::Purchase& purchase, const wardrobe::Catalogue* catalogue,
                               std::string_view key) {
    if (purchase.item == "founder_set") return std::string(i18n::translate("The founder set"));
    // A null catalogue is allowed and, like an item it doesn't list, leads to the raw id below.
    if (catalogue)
        for (const auto& entry : catalogue->items)
            if (entry.id == purchase.item) return wardrobe::localized_name(entry, key);
    return purchase.item;
}

std::string purchase_price_text(const wardrobe::Purchase& purchase) {
    if (auto amount = wardrobe::purchase_amount_text(purchase)) return *amount;
    return std::string(i18n::translate("Free"));
}

}  // namespace wardrobe_page
