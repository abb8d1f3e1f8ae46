// The rendered-tile cache and the lookup that never starts a load.
#include <gtest/gtest.h>

#include "picture_cache/picture_cache.hpp"
#include "picture_cache/tiles.hpp"

namespace picture_cache {
namespace {

TilePicture tile_picture() { return std::make_shared<const art::RenderImage>(art::RenderImage{0, 1, 1, std::vector<std::uint8_t>(4)}); }

Picture file_picture() {
    return std::make_shared<const pictures::WindowPicture>(pictures::WindowPicture{1, 1, std::vector<std::uint8_t>(4)});
}

TEST(TileImageCache, RequestsCompletionsVersionsAndScale) {
    TileImageCache cache;
    const std::string key = tile_key("cape-red", 120, 160);
    EXPECT_EQ(key, "cape-red@120x160");

    // First request queues once; the same request next frame queues nothing.
    EXPECT_EQ(cache.request({key, "v1", {}}, 1), nullptr);
    EXPECT_EQ(cache.request({key, "v1", {}}, 1), nullptr);
    EXPECT_EQ(cache.take_requests().size(), 1U);

    const TilePicture v1 = tile_picture();
    cache.complete(key, "v1", 1, v1);
    EXPECT_EQ(cache.request({key, "v1", {}}, 1), v1);
    EXPECT_TRUE(cache.take_requests().empty());

    // A new version keeps showing the old picture while it renders.
    EXPECT_EQ(cache.request({key, "v2", {}}, 1), v1);
    EXPECT_EQ(cache.take_requests().size(), 1U);
    const TilePicture late = tile_picture();
    cache.complete(key, "v1", 1, late);  // the old version finishing is stale
    EXPECT_EQ(cache.take_retired(), std::vector<TilePicture>{late});
    const TilePicture v2 = tile_picture();
    cache.complete(key, "v2", 1, v2);
    EXPECT_EQ(cache.take_retired(), std::vector<TilePicture>{v1});  // replaced

    // A scale change retires everything, and a rendering for the old scale is stale.
    EXPECT_EQ(cache.request({key, "v2", {}}, 2), nullptr);
    EXPECT_EQ(cache.take_retired(), std::vector<TilePicture>{v2});
    const TilePicture old_scale = tile_picture();
    cache.complete(key, "v2", 1, old_scale);
    EXPECT_EQ(cache.take_retired(), std::vector<TilePicture>{old_scale});
    EXPECT_TRUE(cache.is_pending(key));
}

// The shop's tiles: a second tile of one key queues nothing, an answer for a
// scale left behind is dropped, and a drawing that failed ends the wait
// without being asked for again at that version.
TEST(TileImageCache, TheShopsTilesQueueOnceAndKeepOnlyWantedAnswers) {
    TileImageCache cache;
    TileRequest r{"hat@64x64", "h1", {}};
    EXPECT_FALSE(cache.request(r, 2));
    EXPECT_FALSE(cache.request(r, 2));  // a second tile of the same key
    EXPECT_EQ(cache.take_requests().size(), 1u);
    const auto picture = tile_picture();
    cache.complete("hat@64x64", "h1", 2, picture);
    EXPECT_EQ(cache.request(r, 2), picture);

    r.version = "h2";  // the old picture shows while the new one is drawn
    EXPECT_EQ(cache.request(r, 2), picture);
    EXPECT_EQ(cache.request(r, 2), picture);
    EXPECT_EQ(cache.take_requests().size(), 1u);
    // The scale changes before the answer comes: it is dropped.
    EXPECT_FALSE(cache.request(r, 1));
    cache.take_requests();
    const auto late = tile_picture();
    cache.complete("hat@64x64", "h2", 2, late);
    EXPECT_TRUE(cache.is_pending("hat@64x64"));
    const auto retired = cache.take_retired();
    EXPECT_EQ(retired.size(), 2u);  // the old scale's picture and the late answer
    // A failed drawing ends the wait and is not asked again for that version.
    cache.complete("hat@64x64", "h2", 1, nullptr);
    EXPECT_FALSE(cache.is_pending("hat@64x64"));
    EXPECT_FALSE(cache.request(r, 1));
    EXPECT_TRUE(cache.take_requests().empty());
    EXPECT_TRUE(cache.take_retired().empty()) << "no picture, nothing to let go";
    // A new version asks again.
    r.version = "h3";
    EXPECT_FALSE(cache.request(r, 1));
    EXPECT_EQ(cache.take_requests().size(), 1u);
}

TEST(PictureCacheLookup, KindZeroMatchesTheSizeOtherKindsIgnoreIt) {
    std::vector<Key> started;
    PictureCache cache([&](const Key& key, std::function<void(Picture)>) { started.push_back(key); });
    const auto now = Clock::now();
    const Picture small = file_picture();
    (void)cache.insert(Key{"/p/a.png", 0, 64}, small, 4, now);
    (void)cache.insert(Key{"/p/a.png", 1, 256}, small, 4, now);
    struct Case {
        std::uint32_t kind, size;
        bool found;
    } cases[] = {{0, 64, true}, {0, 128, false}, {1, 256, true}, {1, 7, true}, {2, 64, false}};
    for (const auto& c : cases) EXPECT_EQ(cache.cached("/p/a.png", c.kind, c.size) != nullptr, c.found) << c.kind;
    EXPECT_EQ(cache.cached("/p/b.png", 1, 256), nullptr);
    EXPECT_TRUE(started.empty());  // never starts a load
}

}  // namespace
}  // namespace picture_cache
