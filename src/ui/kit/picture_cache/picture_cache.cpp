/*
 * Serves decoded pictures to frames without blocking. A miss in `thumbnail` records the key as
 * pending and starts a load, whose callback reaches `store_loaded`; that files the result through
 * `insert`, which evicts towards the budget. Pictures pushed out on this path or on a later hit
 * collect in `release_` until `take_release`. Code calling `insert` or `evict` directly gets the
 * removed pictures back and has to hold them itself while a frame may draw them.
 */
#include "picture_cache/picture_cache.hpp"

namespace picture_cache {

PictureCache::PictureCache(StartLoad start, std::function<void()> redraw, std::uint64_t budget,
                           Clock::duration min_age)
    : start_(std::move(start)), redraw_(std::move(redraw)), budget_(budget), min_age_(min_age),
      alive_(std::make_shared<PictureCache*>(this)) {}

Picture PictureCache::thumbnail(const std::filesystem::path& path, std::uint32_t mode, std::uint32_t size,
                                Clock::time_point now) {
    Key key{path, mode, size};
    if (auto found = entries_.find(key); found != entries_.end()) {
        found->second.last_used = now;
        // Copied before `evict`, which may erase this entry and invalidate `found`. Eviction is
        // tried on hits too, because an earlier one stops over budget when the entries left are
        // too young.
        Picture picture = found->second.picture;
        if (used_ > budget_)
            for (auto& gone : evict(now)) release_.push_back(std::move(gone));
        return picture;
    }
    if (pending_.size() >= most_loads) return nullptr;
    // Recorded before `start_` runs, so repeated frames don't start the same load twice and a
    // callback fired at once finds its key to erase.
    if (pending_.insert(key).second) {
        // Locking this keeps the stored pointer alive, not the cache, so the callback has to run
        // on the cache's own thread.
        std::weak_ptr<PictureCache*> cache = alive_;
        start_(key, [cache, key](Picture picture) {
            // The window (and its cache) may be gone when the load ends.
            if (auto alive = cache.lock()) (*alive)->store_loaded(key, std::move(picture), Clock::now());
        });
    }
    return nullptr;
}

Picture PictureCache::cached(const std::filesystem::path& path, std::uint32_t kind, std::uint32_t size) const {
    if (kind == 0) {
        auto found = entries_.find(Key{path, kind, size});
        return found == entries_.end() ? nullptr : found->second.picture;
    }
    // Keys order by path, then kind, then size: this path and kind's entries lie together.
    for (auto it = entries_.lower_bound(Key{path, kind, 0});
         it != entries_.end() && it->first.path == path && it->first.mode == kind; ++it) {
        // Failed loads leave null entries, so the scan goes on to the smallest size that has a
        // picture.
        if (it->second.picture) return it->second.picture;
    }
    return nullptr;
}

void PictureCache::store_loaded(const Key& key, Picture picture, Clock::time_point now) {
    pending_.erase(key);
    // Widened first so the product is taken in 64 bits; 1920 × 1080 counts as 8,294,400 bytes and
    // a failed load as 0.
    const std::uint64_t bytes = picture ? std::uint64_t{picture->width} * picture->height * 4 : 0;
    for (auto& gone : insert(key, std::move(picture), bytes, now)) release_.push_back(std::move(gone));
    if (redraw_) redraw_();
}

std::vector<Picture> PictureCache::insert(const Key& key, Picture picture, std::uint64_t bytes, Clock::time_point now) {
    std::vector<Picture> removed;
    auto [at, fresh] = entries_.try_emplace(key);
    // A replaced entry gives its bytes back first, or `used_` would count the key twice.
    if (!fresh) {
        used_ -= at->second.bytes;
        removed.push_back(std::move(at->second.picture));
    }
    at->second = Entry{std::move(picture), bytes, now};
    used_ += bytes;
    for (auto& gone : evict(now)) removed.push_back(std::move(gone));
    return removed;
}

void PictureCache::touch(const Key& key, Clock::time_point now) {
    if (auto found = entries_.find(key); found != entries_.end() && found->second.last_used < now)
        found->second.last_used = now;
}

std::vector<Picture> PictureCache::evict(Clock::time_point now) {
    std::vector<Picture> removed;
    // The items ask only when what they show changes, not at every frame.
    if (used_ > budget_ && drawn_) drawn_(now);
    while (used_ > budget_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            const auto age = now > it->second.last_used ? now - it->second.last_used : Clock::duration::zero();
            if (age < min_age_) continue;
            if (oldest == entries_.end() || it->second.last_used < oldest->second.last_used) oldest = it;
        }
        if (oldest == entries_.end()) break;  // everything was drawn lately: wait until entries age
        used_ -= oldest->second.bytes;
        removed.push_back(std::move(oldest->second.picture));
        entries_.erase(oldest);
    }
    return removed;
}

Picture picture_load_job(const Key& key) {
    auto loaded = pictures::load_window_picture(key.path, key.mode, key.size);
    if (!loaded) return nullptr;
    return std::make_shared<const pictures::WindowPicture>(std::move(*loaded));
}

}  // namespace picture_cache
