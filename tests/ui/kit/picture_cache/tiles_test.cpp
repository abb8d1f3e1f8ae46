// The rendered-tile cache and the lookup that never starts a load.
#include <gtest/gtest.h>

#include "picture_cache/picture_cache.hpp"
#include "picture_cache/tiles.hpp"

namespace picture_cache {
namespace {

Picture tile_picture() {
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

    const Picture v1 = tile_picture();
    cache.complete(key, "v1", 1, v1);
    EXPECT_EQ(cache.request({key, "v1", {}}, 1), v1);
    EXPECT_TRUE(cache.take_requests().empty());

    // A new version keeps showing the old picture while it renders.
    EXPECT_EQ(cache.request({key, "v2", {}}, 1), v1);
    EXPECT_EQ(cache.take_requests().size(), 1U);
    const Picture late = tile_picture();
    cache.complete(key, "v1", 1, late);  // the old version finishing is stale
    EXPECT_EQ(cache.take_retired(), std::vector<Picture>{late});
    const Picture v2 = tile_picture();
    cache.complete(key, "v2", 1, v2);
    EXPECT_EQ(cache.take_retired(), std::vector<Picture>{v1});  // replaced

    // A scale change retires everything, and a rendering for the old scale is stale.
    EXPECT_EQ(cache.request({key, "v2", {}}, 2), nullptr);
    EXPECT_EQ(cache.take_retired(), std::vector<Picture>{v2});
    const Picture old_scale = tile_picture();
    cache.complete(key, "v2", 1, old_scale);
    EXPECT_EQ(cache.take_retired(), std::vector<Picture>{old_scale});
    EXPECT_TRUE(cache.is_pending(key));
}

TEST(TileImageCache, AFailedRenderingQueuesAgainOnTheNextRequest) {
    TileImageCache cache;
    (void)cache.request({"hat@10x10", "v1", {}}, 1);
    ASSERT_EQ(cache.take_requests().size(), 1U);
    cache.fail("hat@10x10", "v0");  // another version's failure leaves it pending
    (void)cache.request({"hat@10x10", "v1", {}}, 1);
    EXPECT_TRUE(cache.take_requests().empty());
    cache.fail("hat@10x10", "v1");
    EXPECT_FALSE(cache.is_pending("hat@10x10"));
    (void)cache.request({"hat@10x10", "v1", {}}, 1);
    EXPECT_EQ(cache.take_requests().size(), 1U);
}

TEST(PictureCacheLookup, KindZeroMatchesTheSizeOtherKindsIgnoreIt) {
    std::vector<Key> started;
    PictureCache cache([&](const Key& key, std::function<void(Picture)>) { started.push_back(key); });
    const auto now = Clock::now();
    const Picture small = tile_picture();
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
