// The shop's item thumbnails: the cache the tiles ask during a frame (they
// only queue requests; drawing happens after it, on workers), and the drawing
// of one thumbnail at twice its size, reduced with alpha weighting.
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

class ThumbCache {
public:
    // The finished picture for the request's key (an older stamp's while the
    // new one is drawn), queueing a request unless one is under way.
    std::optional<Picture> request(const ThumbRequest& request, float scale);
    // A job's answer; `picture` none when the drawing failed, which ends the
    // wait without a picture so the tile does not ask again for that stamp.
    void store(const std::string& key, const std::string& stamp, float scale, std::optional<Picture> picture);

    std::vector<ThumbRequest> take_requests() { return std::exchange(requests_, {}); }
    std::vector<Picture> take_retired() { return std::exchange(retired_, {}); }
    bool pending(const std::string& key) const { return pending_.contains(key); }

private:
    struct Done {
        std::string stamp;
        std::optional<Picture> picture;
    };
    std::vector<Picture> retired_;
    std::vector<ThumbRequest> requests_;
    std::map<std::string, Done> done_;
    std::map<std::string, std::string> pending_;
    float scale_ = 0;
};

// One thumbnail at width × height layout pixels and the window scale. The
// models and skin are only read, so workers share them; drawn on the calling
// thread alone.
art::RenderImage draw_thumbnail(const ThumbRequest& request, const SkinPicture& skin, std::uint8_t model_byte,
                                float scale);

// Every 2 × 2 block of `rgba` (2w × 2h) to one pixel: alpha the mean, colours
// weighted by alpha so clear pixels do not darken edges.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h);

}  // namespace wardrobe_page
