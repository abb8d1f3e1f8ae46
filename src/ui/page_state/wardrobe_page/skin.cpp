/*
 * Turns the account's skin into what the viewer wears, using only bytes that the heads cache
 * already holds. A missing skin, missing bytes or an unusable picture each end in a default
 * WardrobeSkin, with no picture and model none.
 */
#include "wardrobe_page/skin.hpp"

#include "heads/heads.hpp"
#include "torvane-cosmetics/item.hpp"

namespace wardrobe_page {

std::shared_ptr<const SkinPicture> skin_picture(std::string_view png) {
    auto decoded = torvane_cosmetics::decode_png_picture(png);
    // The older 64 × 32 layout has no separate limbs to dress.
    if (!decoded || decoded->width != skin_side || decoded->height != skin_side) return nullptr;
    return std::make_shared<const SkinPicture>(std::move(decoded->pixels));
}

WardrobeSkin wardrobe_skin(const account::Account& account, const std::filesystem::path& heads_folder) {
    if (!account.skin) return {};
    const auto& [url, variant] = *account.skin;
    auto bytes = heads::cached_skin_png(url, heads_folder);
    if (!bytes) return {};
    auto picture = skin_picture(*bytes);
    if (!picture) return {};
    // Only the exact text "slim" picks slim; every other variant becomes wide.
    return {std::move(picture), variant == "slim" ? WardrobeSkin::slim : WardrobeSkin::wide};
}

}  // namespace wardrobe_page
