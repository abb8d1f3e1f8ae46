// The picture cache with its loads run by hand: three loads at a time, a
// failure remembered, and eviction by age and budget.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "picture_cache/picture_cache.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

namespace {

using picture_cache::Clock;
using picture_cache::Key;
using picture_cache::Picture;
using picture_cache::PictureCache;
using namespace std::chrono_literals;

struct Loads {
    std::vector<std::pair<Key, std::function<void(Picture)>>> started;
    picture_cache::StartLoad start() {
        return [this](const Key& key, std::function<void(Picture)> done) { started.emplace_back(key, std::move(done)); };
    }
};

Picture picture_of(std::uint32_t side) {
    return std::make_shared<const pictures::WindowPicture>(
        pictures::WindowPicture{side, side, std::vector<std::uint8_t>(std::size_t{side} * side * 4)});
}

TEST(PictureCache, FourAskedInOneFrameStartThreeLoads) {
    Loads loads;
    int redraws = 0;
    PictureCache cache(loads.start(), [&] { ++redraws; });
    const auto now = Clock::now();
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) EXPECT_EQ(cache.thumbnail(name, 0, 256, now), nullptr);
    ASSERT_EQ(loads.started.size(), 3u);
    EXPECT_EQ(cache.thumbnail("a.png", 0, 256, now), nullptr);  // asked again while it loads: no second load
    EXPECT_EQ(loads.started.size(), 3u);
    loads.started[0].second(picture_of(4));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(cache.used(), 64u);
    EXPECT_NE(cache.thumbnail("a.png", 0, 256, now), nullptr);
    EXPECT_EQ(cache.thumbnail("d.png", 0, 256, now), nullptr);  // a later frame starts the fourth
    EXPECT_EQ(loads.started.size(), 4u);
    EXPECT_EQ(loads.started[3].first, (Key{"d.png", 0, 256}));
    // A failed load stays as an entry without a picture: it is not loaded again.
    loads.started[1].second(nullptr);
    EXPECT_EQ(cache.thumbnail("b.png", 0, 256, now), nullptr);
    EXPECT_EQ(loads.started.size(), 4u);
    EXPECT_TRUE(cache.holds({"b.png", 0, 256}));
}

TEST(PictureCache, EvictsTheLeastRecentlyUsedOldEnoughEntry) {
    Loads loads;
    PictureCache cache(loads.start(), {}, 100);
    const auto start = Clock::now();
    EXPECT_TRUE(cache.insert({"old", 0, 1}, picture_of(3), 36, start).empty());
    EXPECT_TRUE(cache.insert({"older", 0, 1}, picture_of(3), 36, start - 1s).empty());
    // Over budget, but every entry was used within 2 s: nothing goes yet.
    EXPECT_TRUE(cache.insert({"new", 0, 1}, picture_of(3), 36, start).empty());
    EXPECT_EQ(cache.used(), 108u);
    auto removed = cache.evict(start + 2500ms);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_FALSE(cache.holds({"older", 0, 1}));
    EXPECT_EQ(cache.used(), 72u);
    // Replacing an entry hands the old picture out for release.
    auto replaced = cache.insert({"new", 0, 1}, picture_of(1), 4, start + 3s);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0]->width, 3u);
}

// A picture the window still draws counts as drawn at each eviction, however
// long ago it was asked for: over budget, the entry no frame draws goes
// first, and with everything on screen nothing goes.
TEST(PictureCache, WhatTheWindowDrawsIsNeverEvicted) {
    Loads loads;
    PictureCache cache(loads.start(), {}, 100);
    std::set<Key> on_screen{{"shown", 0, 1}};
    cache.set_drawn([&](Clock::time_point now) {
        for (const auto& key : on_screen) cache.touch(key, now);
    });
    const auto start = Clock::now();
    EXPECT_TRUE(cache.insert({"shown", 0, 1}, picture_of(3), 36, start).empty());
    EXPECT_TRUE(cache.insert({"scrolled away", 0, 1}, picture_of(3), 36, start + 1s).empty());
    auto removed = cache.insert({"loaded", 0, 1}, picture_of(3), 36, start + 10s);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_TRUE(cache.holds({"shown", 0, 1})) << "on screen for 10 s, never asked again";
    EXPECT_FALSE(cache.holds({"scrolled away", 0, 1}));
    on_screen.insert({"loaded", 0, 1});
    EXPECT_TRUE(cache.insert({"next", 0, 1}, picture_of(3), 36, start + 20s).empty());
    EXPECT_EQ(cache.used(), 108u);
    EXPECT_TRUE(cache.evict(start + 21s).empty()) << "both drawn now, the newest asked 1 s ago";
}

TEST(PictureCache, ALoadEndingAfterTheCacheIsGoneIsDropped) {
    Loads loads;
    {
        PictureCache cache(loads.start());
        (void)cache.thumbnail("a.png", 0, 64, Clock::now());
    }
    ASSERT_EQ(loads.started.size(), 1u);
    loads.started[0].second(picture_of(2));  // must not touch the destroyed cache
}

TEST(PictureCache, TheLoadJobDecodesTheFile) {
    support::TempDir dir;
    std::ofstream(dir / "shot.png", std::ios::binary) << support::png_bytes(20, 10);
    auto picture = picture_cache::picture_load_job({dir / "shot.png", 0, 8});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 8u);
    EXPECT_EQ(picture->height, 4u);
    EXPECT_EQ(picture_cache::picture_load_job({dir / "none.png", 0, 8}), nullptr);
}

}  // namespace
