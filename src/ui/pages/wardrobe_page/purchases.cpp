/*
 * Turns a purchase's status into a pill: a positive one gets a tinted fill, the rest an outline
 * and fainter ink.
 */
#include "wardrobe_page/purchases.hpp"

#include "glass_ui/glass_ui.hpp"

namespace wardrobe_page {

bool purchase_positive(std::string_view status) { return status == "paid" || status == "partly_refunded"; }

StatusPill purchase_status_pill(bool positive, std::string label) {
    StatusPill pill;
    pill.label = std::move(label);
    if (positive) {
        const auto success = glass_ui::success_colour();
        pill.background = success.faded(0.16f);
        // The fixed pale tone serves the dark look; in the light one the success colour itself is
        // the text.
        pill.text_colour = glass_ui::look_state().light ? success : colour::hsla_from_rgb(0xB8F5CF);
    } else {
        pill.border = glass_ui::ink(0.16f);
        pill.text_colour = glass_ui::ink(0.7f);
    }
    return pill;
}

}  // namespace wardrobe_page
