// The partner pictures: WebP files of the sizes the window lays out, in the
// encodings the cards expect, made once and shared.
#include <gtest/gtest.h>

#include <string_view>

#include "embedded_pictures/embedded_pictures.hpp"
#include "themes/picture_header.hpp"

namespace {

std::string_view chunk(const embedded_pictures::EncodedImage& image) {
    return std::string_view(reinterpret_cast<const char*>(image.bytes.data()) + 12, 4);
}

TEST(EmbeddedPictures, PartnerPicturesAreWebpOfTheirSizesAndShared) {
    struct Case {
        const char* name;
        embedded_pictures::EncodedRef (*picture)();
        std::uint32_t width, height;
        std::string_view chunk;  // VP8X: extended (lossy with alpha); VP8L: lossless
    };
    const Case cases[] = {
        {"art", embedded_pictures::partner_art, 456, 364, "VP8X"},
        {"logo", embedded_pictures::partner_logo, 191, 36, "VP8L"},
        {"banner", embedded_pictures::partner_banner, 1200, 441, "VP8X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = c.picture();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format, "webp");
        ASSERT_GT(image->bytes.size(), 16u);
        EXPECT_EQ(chunk(*image), c.chunk);
        const auto header = themes::read_picture_header(
            std::string_view(reinterpret_cast<const char*>(image->bytes.data()), image->bytes.size()));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->format, themes::PictureFormat::WebP);
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
        EXPECT_EQ(c.picture(), image);  // the same shared image on later calls
    }
}

}  // namespace
