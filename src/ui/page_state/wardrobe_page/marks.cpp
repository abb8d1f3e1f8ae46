/*
 * Draws name marks on demand and keeps them in a map from key to version and picture. The public
 * mark methods wrap their pixels in a draw callback and pass it to one shared lookup, which runs
 * it on a miss. Pictures replaced by a new version or a new scale move to a retired list, which
 * the window has to collect through take_retired.
 */
#include "wardrobe_page/marks.hpp"

#include <array>
#include <mutex>

#include "torvane-cosmetics/preview.hpp"

namespace wardrobe_page {

std::span<const std::uint8_t, 256> game_mark_pixels() {
    static std::once_flag once;
    static std::array<std::uint8_t, 256> pixels{};
    std::call_once(once, [] { torvane_cosmetics::mark_icon(pixels); });
    return pixels;
}

art::RenderImage render_mark_picture(const torvane_cosmetics::Item& item, float scale) {
    return art::upscale_pixel_art(item.texture.pixels, item.texture.width, item.texture.height, 2, scale);
}

Picture Marks::lookup(std::string_view key, std::string_view version, float scale,
                      const std::function<art::RenderImage()>& draw) {
    // The stored scale starts as NaN, which equals nothing, so the first lookup takes this branch
    // and sets it.
    if (!(scale == scale_)) {
        scale_ = scale;
        for (auto& [k, entry] : entries_) retired_.push_back(std::move(entry.second));
        entries_.clear();
    }
    auto found = entries_.find(key);
    if (found != entries_.end() && found->second.first == version) return found->second.second;
    // Drawn before the entry is touched, so if drawing throws, the old picture stays cached.
    auto picture = std::make_shared<const art::RenderImage>(draw());
    if (found != entries_.end()) {
        retired_.push_back(std::move(found->second.second));
        found->second = {std::string(version), picture};
    } else {
        entries_.emplace(std::string(key), std::pair{std::string(version), picture});
    }
    return picture;
}

Picture Marks::game_mark(std::string_view key, std::string_view version, float scale) {
    return lookup(key, version, scale, [&] { return art::upscale_pixel_art(game_mark_pixels(), 8, 8, 2, scale); });
}

Picture Marks::item_mark(std::string_view key, std::string_view version, float scale,
                         const torvane_cosmetics::Item& item) {
    return lookup(key, version, scale, [&] { return render_mark_picture(item, scale); });
}

Picture Marks::shop_mark(std::string_view key, std::string_view version, float scale, std::span<const std::uint8_t> rgba,
                         std::uint32_t width, std::uint32_t height, float factor) {
    // The factor isn't part of what lookup compares, so a different factor needs a different key
    // or version to be drawn.
    return lookup(key, version, scale, [&] { return art::upscale_pixel_art(rgba, width, height, 2 * factor, scale); });
}

std::vector<Picture> Marks::take_retired() { return std::exchange(retired_, {}); }

}  // namespace wardrobe_page
