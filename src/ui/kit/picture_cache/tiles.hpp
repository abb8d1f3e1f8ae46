// Rendered shop tiles at the window's scale: each frame gets the best picture
// there is, each tile and version is queued for rendering once, and pictures
// no tile shows any more are handed back so the window frees their textures.
// The window's thread only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "picture_cache/picture_cache.hpp"

namespace picture_cache {

struct TileRequest {
    std::string key;      // "{item}@{width}x{height}"
    std::string version;
    std::string detail;   // what the shop page needs to render the tile
};

std::string tile_key(std::string_view item, std::uint32_t width, std::uint32_t height);

class TileImageCache {
public:
    // The picture to draw for this tile now, or null; queues the request when
    // neither the picture nor its rendering exists yet.
    Picture request(TileRequest request, float scale);
    // Files a finished rendering; one that is stale goes straight to `retired`.
    void complete(const std::string& key, const std::string& version, float scale, Picture picture);
    // A rendering that ended without a picture: its key is no longer pending,
    // so the next frame's request queues it again.
    void fail(const std::string& key, const std::string& version);

    std::vector<TileRequest> take_requests() { return std::exchange(requests_, {}); }
    std::vector<Picture> take_retired() { return std::exchange(retired_, {}); }
    bool is_pending(const std::string& key) const { return pending_.contains(key); }

private:
    std::vector<Picture> retired_;
    std::vector<TileRequest> requests_;
    std::map<std::string, std::pair<std::string, Picture>, std::less<>> ready_;
    std::map<std::string, std::string, std::less<>> pending_;
    float scale_ = 1;
};

}  // namespace picture_cache
