// The marks beside a player's name: the game's own and a name tag item's,
// each drawn once per key, version and window scale. A picture that leaves
// the cache is retired, not dropped, so the frame still showing it stays
// valid until the window releases it at its next frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "art/art.hpp"
#include "torvane-cosmetics/item.hpp"

namespace wardrobe_page {

using Picture = std::shared_ptr<const art::RenderImage>;

// The game's mark, 8 × 8 RGBA, made once.
std::span<const std::uint8_t, 256> game_mark_pixels();
// A name tag item's mark enlarged by 2 at the window scale.
art::RenderImage render_mark_picture(const torvane_cosmetics::Item& item, float scale);

class Marks {
public:
    // The key "torvane" and version "mark".
    Picture game_mark(std::string_view key, std::string_view version, float scale);
    Picture item_mark(std::string_view key, std::string_view version, float scale, const torvane_cosmetics::Item& item);
    // `rgba` (width × height) enlarged by 2 × factor at the scale.
    Picture shop_mark(std::string_view key, std::string_view version, float scale, std::span<const std::uint8_t> rgba,
                      std::uint32_t width, std::uint32_t height, float factor);

    // The pictures to hand back to the renderer now; the list is left empty.
    std::vector<Picture> take_retired();
    float scale() const { return scale_; }

private:
    Picture lookup(std::string_view key, std::string_view version, float scale,
                   const std::function<art::RenderImage()>& draw);

    std::vector<Picture> retired_;
    std::map<std::string, std::pair<std::string, Picture>, std::less<>> entries_;
    float scale_ = std::nanf("");
};

}  // namespace wardrobe_page
