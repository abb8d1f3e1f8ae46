// Instance icons from picture bytes and from the image cache.
#include <gtest/gtest.h>

#include <fstream>

#include "content/image_cache.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/icon_picture.hpp"
#include "pictures/pictures.hpp"
#include "platform/files.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// The size of PNG bytes, decoded by the pictures module.
pictures::Size size_of(const std::string& png) {
    // The decoder takes a path, so the bytes go through a temporary file. The limit of 100000 is
    // far above the sizes used here, so the picture is measured without being shrunk. Bytes that
    // do not decode give a zero size, which fails the comparison in the caller.
    support::TempDir dir;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the decoder opens the file.
    std::ofstream(dir / "p.png", std::ios::binary) << png;
    auto picture = pictures::decode_picture_fitted(dir / "p.png", 100000);
    return picture ? pictures::Size{picture->width, picture->height} : pictures::Size{};
}

TEST(InstanceIcon, PicturesFitWithin128AndOthersAreRefused) {
    struct Case {
        std::uint32_t width, height;
        pictures::Size made;
    };
    // The longer side is brought down to 128 and the other follows: 512x256 is divided by 4 to
    // 128x64, and 100x1000 gives 12.8, rounded to 13. A picture that already fits, such as 64x32,
    // is not enlarged.
    const std::vector<Case> cases = {{512, 256, {128, 64}}, {64, 32, {64, 32}}, {100, 1000, {13, 128}}};
    for (const auto& c : cases) {
        auto icon = instances::icon_from_picture(support::png_bytes(c.width, c.height));
        ASSERT_TRUE(icon) << c.width;
        EXPECT_EQ(size_of(*icon), c.made) << c.width << "x" << c.height;
    }
    // The second input is a real PNG, but 9000 pixels wide, and it gets the same message as plain
    // text.
    for (std::string bad : {std::string("not a picture"), support::png_bytes(9000, 1)}) {
        auto refused = instances::icon_from_picture(bad);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), "That file isn't a picture the launcher can read (PNG, JPEG, GIF, WebP).");
    }
}

TEST(InstanceIcon, FetchedOnlyWhenTheFolderHasNone) {
    support::TempDir dir;
    const fs::path launcher = dir / "launcher", data = dir / "game" / "instances" / "pack";
    const std::string url = "https://cdn.modrinth.com/data/abc/icon.png";
    // A fresh cached copy: the image cache answers from disk, with no request.
    const fs::path cached = content::cached_image_path(launcher, url, 128);
    fs::create_directories(cached.parent_path());
    std::ofstream(cached, std::ios::binary) << support::png_bytes(96, 96);
    http_agent::Session session;
    // The instance folder does not exist yet, so the fetch has to create it as well.
    instances::fetch_instance_icon(session, launcher, data, url);
    ASSERT_TRUE(fs::is_regular_file(data / "icon.png"));
    EXPECT_EQ(size_of(*platform::read_bytes(data / "icon.png")), (pictures::Size{96, 96}));
    EXPECT_FALSE(fs::exists(data / "icon.png.part"));

    // This text is no picture, so a fetch that replaced or re-encoded the file would show in the
    // comparison.
    std::ofstream(data / "icon.png", std::ios::binary) << "the player's own";
    instances::fetch_instance_icon(session, launcher, data, url);
    EXPECT_EQ(*platform::read_bytes(data / "icon.png"), "the player's own");

    // A broken picture leaves the folder without an icon.
    const std::string broken_url = "https://cdn.modrinth.com/data/abc/broken.png";
    const fs::path other = dir / "game" / "instances" / "other";
    std::ofstream(content::cached_image_path(launcher, broken_url, 128), std::ios::binary) << "broken";
    instances::fetch_instance_icon(session, launcher, other, broken_url);
    EXPECT_FALSE(fs::exists(other / "icon.png"));
}

}  // namespace
