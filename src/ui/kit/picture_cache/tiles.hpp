// Rendered shop tiles at the window's scale: each frame gets the best picture
// there is, each tile and version is queued for rendering once, and pictures
// no tile shows any more are handed back so the window frees their textures.
// The window's thread only.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/art.hpp"

namespace picture_cache {

// A rendered tile; null when its rendering made no picture.
using TilePicture = std::shared_ptr<const art::RenderImage>;

struct TileRequest {
    std::string key;      // "{item}@{width}x{height}"
    std::string version;
    std::any detail;      // what the shop page needs to render the tile
};

std::string tile_key(std::string_view item, std::uint32_t width, std::uint32_t height);

class TileImageCache {
public:
    // The picture to draw for this tile now, or null; queues the request when
    // neither the picture nor its rendering exists yet.
    TilePicture request(TileRequest request, float scale);
    // Files a finished rendering; one that is stale goes straight to `retired`.
    // A rendering that made no picture (null) is filed too: the tile shows
    // nothing for that version and does not ask for it again.
    void complete(const std::string& key, const std::string& version, float scale, TilePicture picture);

    std::vector<TileRequest> take_requests() { return std::exchange(requests_, {}); }
    std::vector<TilePicture> take_retired() { return std::exchange(retired_, {}); }
    bool is_pending(const std::string& key) const { return pending_.contains(key); }

private:
    void retire(TilePicture picture);

    std::vector<TilePicture> retired_;
    std::vector<TileRequest> requests_;
    std::map<std::string, std::pair<std::string, TilePicture>, std::less<>> ready_;
    std::map<std::string, std::string, std::less<>> pending_;
    float scale_ = 1;
};

}  // namespace picture_cache
