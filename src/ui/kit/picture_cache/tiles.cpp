/*
 * Keeps one finished picture and one awaited version per tile key. `request` queues work that the
 * window collects with `take_requests`, and `complete` accepts a result just when its scale and
 * version are still the awaited ones; replaced or refused pictures go to `retired_`.
 */
#include "picture_cache/tiles.hpp"

#include <fmt/format.h>

namespace picture_cache {

std::string tile_key(std::string_view item, std::uint32_t width, std::uint32_t height) {
    return fmt::format("{}@{}x{}", item, width, height);
}

TilePicture TileImageCache::request(TileRequest request, float scale) {
    if (scale != scale_) {
        scale_ = scale;
        for (auto& [key, entry] : ready_) retire(std::move(entry.second));
        ready_.clear();
        pending_.clear();
    }
    TilePicture stale;
    if (auto found = ready_.find(request.key); found != ready_.end()) {
        if (found->second.first == request.version) return found->second.second;
        // The older version is still drawn while the new one renders, so the tile doesn't go
        // blank.
        stale = found->second.second;
    }
    if (auto found = pending_.find(request.key); found != pending_.end() && found->second == request.version) {
        return stale;
    }
    // Overwriting the awaited version makes `complete` refuse a late result for the former one.
    pending_.insert_or_assign(request.key, request.version);
    requests_.push_back(std::move(request));
    return stale;
}

void TileImageCache::complete(const std::string& key, const std::string& version, float scale, TilePicture picture) {
    auto found = pending_.find(key);
    if (scale != scale_ || found == pending_.end() || found->second != version) {
        retire(std::move(picture));
        return;
    }
    pending_.erase(found);
    auto [at, fresh] = ready_.try_emplace(key);
    if (!fresh) retire(std::move(at->second.second));
    at->second = {version, std::move(picture)};
}

void TileImageCache::retire(TilePicture picture) {
    if (picture) retired_.push_back(std::move(picture));
}

}  // namespace picture_cache
