// The shop's item thumbnails: what a tile asks for, and the drawing of one
// thumbnail at twice its size, reduced with alpha weighting (on workers; the
// window's tile cache queues the requests).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wardrobe_page/default_skins.hpp"
#include "wardrobe_page/marks.hpp"
#include "torvane-cosmetics/item.hpp"

namespace wardrobe_page {

using Model = std::shared_ptr<const torvane_cosmetics::Item>;

// Kind 0: models[0] alone; 1: all models on one body; 2: each group on a body of its own, side by side.
struct ThumbRequest {
    int kind = 0;
    std::vector<Model> models;
    std::vector<std::vector<Model>> groups;
    std::string key;    // offer id "@" width "x" height
    std::string stamp;  // item hashes and skin identity
    float width = 0;
    float height = 0;
};

// The sides a thumbnail is drawn at, in device pixels.
inline constexpr std::uint32_t largest_thumbnail_side = 4096;

// One thumbnail at width × height layout pixels and the window scale. The
// models and skin are only read, so workers share them; drawn on the calling
// thread alone.
art::RenderImage draw_thumbnail(const ThumbRequest& request, const SkinPicture& skin, std::uint8_t model_byte,
                                float scale);

// Every 2 × 2 block of `rgba` (2w × 2h) to one pixel: alpha the mean, colours
// weighted by alpha so clear pixels do not darken edges.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h);

}  // namespace wardrobe_page
