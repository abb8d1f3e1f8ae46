// What a file picture draws while its size decodes: the wanted size once it
// is decoded, the size shown before until then, and nothing for a file seen
// at no size yet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "qt_kit/file_picture_item.hpp"

namespace qt_kit {
namespace {

using picture_cache::Clock;
using picture_cache::Key;
using picture_cache::Picture;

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

TEST(FilePicture, ANewSizeShowsTheSizeBeforeUntilItIsDecoded) {
    Loads loads;
    picture_cache::PictureCache cache(loads.start());
    const auto now = Clock::now();
    auto shown = picture_to_show(cache, "b.png", 512, 0, now);
    EXPECT_FALSE(shown.picture) << "nothing decoded yet";
    ASSERT_EQ(loads.started.size(), 1u);
    const auto small = picture_of(2);
    loads.started[0].second(small);
    shown = picture_to_show(cache, "b.png", 512, 0, now);
    EXPECT_EQ(shown.picture, small);
    EXPECT_EQ(shown.size, 512u);

    // The window grew into the next bucket: its decode starts, the 512 one is drawn meanwhile.
    shown = picture_to_show(cache, "b.png", 1024, 512, now);
    EXPECT_EQ(shown.picture, small);
    EXPECT_EQ(shown.size, 512u);
    ASSERT_EQ(loads.started.size(), 2u);
    EXPECT_EQ(loads.started[1].first.size, 1024u);
    const auto large = picture_of(4);
    loads.started[1].second(large);
    shown = picture_to_show(cache, "b.png", 1024, 512, now);
    EXPECT_EQ(shown.picture, large);
    EXPECT_EQ(shown.size, 1024u);

    // Another file has no size of its own decoded: nothing, never the first file's picture.
    EXPECT_FALSE(picture_to_show(cache, "c.png", 1024, 512, now).picture);
    // A file that could not be decoded at the new size keeps the one before.
    shown = picture_to_show(cache, "b.png", 1536, 1024, now);
    ASSERT_EQ(loads.started.size(), 4u);
    loads.started[3].second(nullptr);
    EXPECT_EQ(picture_to_show(cache, "b.png", 1536, 1024, now).picture, large);
}

}  // namespace
}  // namespace qt_kit
