// The window's cache of decoded pictures, keyed by file, mode and size: filled
// by background loads (at most three at once), bounded by a byte budget with
// least-recently-used eviction, and never dropping a picture a frame may still
// draw (dropped pictures wait in `release` until the window lets them go).
// It belongs to the UI thread and takes no lock.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "pictures/pictures.hpp"

namespace picture_cache {

using Picture = std::shared_ptr<const pictures::WindowPicture>;
using Clock = std::chrono::steady_clock;

struct Key {
    std::filesystem::path path;
    std::uint32_t mode = 0;
    std::uint32_t size = 0;
    auto operator<=>(const Key&) const = default;
};

struct Entry {
    Picture picture;  // null when the load failed: the file is not decoded again
    std::uint64_t bytes = 0;
    Clock::time_point last_used;
};

// Runs a load off the UI thread and hands its result back on the UI thread,
// by calling `done` there (the window's executors; tests run it by hand).
using StartLoad = std::function<void(const Key& key, std::function<void(Picture)> done)>;

class PictureCache {
public:
    static constexpr std::uint64_t default_budget = 402'653'184;
    static constexpr std::chrono::milliseconds default_min_age{2000};
    static constexpr std::size_t most_loads = 3;

    explicit PictureCache(StartLoad start, std::function<void()> redraw = {},
                          std::uint64_t budget = default_budget,
                          Clock::duration min_age = default_min_age);

    // The cached picture (or null) without blocking; a missing one starts its
    // load when fewer than three run and is asked for again on a later frame.
    Picture thumbnail(const std::filesystem::path& path, std::uint32_t mode, std::uint32_t size, Clock::time_point now);
    void store_loaded(const Key& key, Picture picture, Clock::time_point now);
    std::vector<Picture> insert(const Key& key, Picture picture, std::uint64_t bytes, Clock::time_point now);
    std::vector<Picture> evict(Clock::time_point now);

    // Called with its time at the start of each eviction over budget: the
    // window `touch`es the entries its items draw, so a picture on screen
    // counts as drawn then, however long ago it was asked for, and stays.
    void set_drawn(std::function<void(Clock::time_point)> drawn) { drawn_ = std::move(drawn); }
    // The entry under `key`, when there is one, counts as used at `now`.
    void touch(const Key& key, Clock::time_point now);

    // What the window releases when it draws its next frame.
    std::vector<Picture> take_release() { return std::exchange(release_, {}); }

    // The decoded picture under a key, without ever starting a load; for kind 0
    // only the same size matches, any other kind ignores the size.
    Picture cached(const std::filesystem::path& path, std::uint32_t kind, std::uint32_t size) const;

    std::uint64_t used() const { return used_; }
    std::size_t pending() const { return pending_.size(); }
    bool holds(const Key& key) const { return entries_.contains(key); }

private:
    StartLoad start_;
    std::function<void()> redraw_;
    std::vector<Picture> release_;
    std::map<Key, Entry> entries_;
    std::uint64_t budget_;
    std::uint64_t used_ = 0;
    Clock::duration min_age_;
    std::set<Key> pending_;
    std::function<void(Clock::time_point)> drawn_;
    // Cleared when the cache goes away, so a load finishing later is dropped.
    std::shared_ptr<PictureCache*> alive_;
};

// The background job: `load_window_picture` of the key, shared, or null.
Picture picture_load_job(const Key& key);

}  // namespace picture_cache
