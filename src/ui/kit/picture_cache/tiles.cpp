#include "picture_cache/tiles.hpp"

#include <fmt/format.h>

namespace picture_cache {

std::string tile_key(std::string_view item, std::uint32_t width, std::uint32_t height) {
    return fmt::format("{}@{}x{}", item, width, height);
}

Picture TileImageCache::request(TileRequest request, float scale) {
    if (scale != scale_) {
        scale_ = scale;
        for (auto& [key, entry] : ready_) retired_.push_back(std::move(entry.second));
        ready_.clear();
        pending_.clear();
    }
    Picture stale;
    if (auto found = ready_.find(request.key); found != ready_.end()) {
        if (found->second.first == request.version) return found->second.second;
        stale = found->second.second;
    }
    if (auto found = pending_.find(request.key); found != pending_.end() && found->second == request.version) {
        return stale;
    }
    pending_.insert_or_assign(request.key, request.version);
    requests_.push_back(std::move(request));
    return stale;
}

void TileImageCache::complete(const std::string& key, const std::string& version, float scale, Picture picture) {
    auto found = pending_.find(key);
    if (scale != scale_ || found == pending_.end() || found->second != version) {
        retired_.push_back(std::move(picture));
        return;
    }
    pending_.erase(found);
    auto [at, fresh] = ready_.try_emplace(key);
    if (!fresh) retired_.push_back(std::move(at->second.second));
    at->second = {version, std::move(picture)};
}

void TileImageCache::fail(const std::string& key, const std::string& version) {
    if (auto found = pending_.find(key); found != pending_.end() && found->second == version) pending_.erase(found);
}

}  // namespace picture_cache
