#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "instance_icons/instance_icons.hpp"
#include "support/png.hpp"

namespace {

// The round structure against SipHash-2-4's published vectors (key 00..0f,
// messages 00, 01, 02 …): the empty message, a lone tail byte, and a whole
// block with a seven-byte tail.
TEST(InstanceIcons, SipHashMatchesTheReferenceVectors) {
    const std::uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;
    struct Case {
        std::size_t length;
        std::uint64_t expected;
    };
    const Case cases[] = {{0, 0x726fdb47dd0e0e31ULL}, {1, 0x74f839c593dc67fdULL}, {15, 0xa129ca6149be45e5ULL}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> message(c.length);
        for (std::size_t i = 0; i < c.length; ++i) message[i] = static_cast<std::uint8_t>(i);
        EXPECT_EQ(instance_icons::siphash(2, 4, k0, k1, message), c.expected) << c.length << " bytes";
    }
}

// The chosen picture's key counts the length in: the same bytes under another
// length, or a byte more, name another picture.
TEST(InstanceIcons, ChosenKeysAreLowerCaseHexWithoutLeadingZeros) {
    for (const std::string& png : {std::string(), std::string("\x89PNG"), std::string(4096, '\0')}) {
        const auto key = instance_icons::chosen_key(png);
        ASSERT_TRUE(key.starts_with("chosen:")) << key;
        const auto hex = key.substr(7);
        EXPECT_FALSE(hex.empty());
        EXPECT_TRUE(hex.size() == 1 || hex.front() != '0') << key;
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    }
    EXPECT_NE(instance_icons::chosen_key(std::string(8, '\0')), instance_icons::chosen_key(std::string(9, '\0')));
}

TEST(InstanceIcons, ColourTextsReadAsRgbElseBlack) {
    struct Case {
        const char* text;
        std::uint32_t rgb;
    };
    const Case cases[] = {{"#ff8800", 0xff8800}, {"#5B3FD6", 0x5b3fd6}, {"#", 0},          {"#zz", 0},
                          {"", 0},               {"#+ff", 0xff},       {"#+", 0},          {"#fff", 0xfff},
                          {"#12ff8800", 0xff8800}, {"#1ffffffff", 0},  {"#ff 88", 0},      {"x00ff00", 0x00ff00}};
    for (const auto& c : cases) EXPECT_EQ(instance_icons::icon_colour(c.text), c.rgb) << c.text;
}

// A 16 px picture for a 40 px tile: factor 2 at scale 1 (32 px), 3 at 1.5
// (48 device px); a large one is never enlarged.
TEST(InstanceIcons, RasterSizesAndWholeFactors) {
    EXPECT_EQ(instance_icons::pixel_art_factor(instance_icons::raster_target(40, 1), 16, 16), 2U);
    EXPECT_EQ(instance_icons::pixel_art_factor(instance_icons::raster_target(40, 1.5F), 16, 16), 3U);
    EXPECT_EQ(instance_icons::pixel_art_factor(instance_icons::raster_target(32, 1.5F), 16, 16), 3U);
    EXPECT_EQ(instance_icons::pixel_art_factor(40, 40, 20), 1U);
    EXPECT_EQ(instance_icons::pixel_art_factor(40, 0, 0), 1U);
    EXPECT_EQ(instance_icons::raster_target(0.2F, 1), 1U);
    struct Case {
        float size, scale;
        std::uint32_t pixels;
    };
    const Case sizes[] = {{28, 1.5F, 42}, {28.9F, 1, 28}, {-3, 1, 0}, {1e30F, 1, 4294967295U}};
    for (const auto& c : sizes) EXPECT_EQ(instance_icons::cache_pixel_size(c.size, c.scale), c.pixels) << c.size;
}

// A picture rasterised for its box off the window's thread: a large one
// shrunk smoothly to fit the device size, pixel art enlarged by whole
// factors; bytes that are no picture, or a side over 4096 px, give none.
TEST(InstanceIcons, PicturesRasteriseForTheirDeviceSize) {
    struct Case {
        std::uint32_t width, height;
        float size, scale;
        std::uint32_t made_width, made_height;
    };
    const Case cases[] = {{16, 16, 40, 1, 32, 32},      {16, 16, 40, 1.5F, 48, 48}, {1000, 500, 40, 1, 40, 20},
                          {2000, 1000, 28, 2, 56, 28}, {64, 32, 28, 1, 28, 14},    {20, 10, 28, 1, 20, 10}};
    for (const auto& c : cases) {
        const auto raster = instance_icons::rasterize_picture(support::png_bytes(c.width, c.height), c.size, c.scale);
        ASSERT_TRUE(raster) << c.width << "x" << c.height;
        EXPECT_EQ(raster->width, c.made_width) << c.width << "x" << c.height << " at " << c.scale;
        EXPECT_EQ(raster->height, c.made_height) << c.width << "x" << c.height << " at " << c.scale;
        EXPECT_EQ(raster->bgra.size(), std::size_t{c.made_width} * c.made_height * 4);
    }
    EXPECT_FALSE(instance_icons::rasterize_picture("not a picture", 28, 1));
    EXPECT_FALSE(instance_icons::rasterize_picture(support::png_bytes(5000, 1), 28, 1));
}

}  // namespace
