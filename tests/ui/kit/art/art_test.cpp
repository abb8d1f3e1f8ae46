#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>

#include "art/art.hpp"
#include "platform/files.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

TEST(PixelArt, SizesAndSourcePixels) {
    std::vector<std::uint8_t> skin(64 * 64 * 4, 255);
    const art::RenderImage big = art::upscale_pixel_art(skin, 64, 64, 2, 1.5F);
    EXPECT_EQ(big.width, 192u);
    EXPECT_EQ(big.height, 192u);
    EXPECT_EQ(big.bgra.size(), 192u * 192 * 4);

    // Columns 0, 0, 1, 2 for three pixels spread over four.
    const std::array<std::uint8_t, 12> row = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255};
    const art::RenderImage wide = art::upscale_pixel_art(row, 3, 1, 4.0F / 3.0F, 1);
    ASSERT_EQ(wide.width, 4u);
    std::vector<int> reds;
    for (std::size_t x = 0; x < 4; ++x) reds.push_back(wide.bgra[x * 4 + 2]);
    EXPECT_EQ(reds, (std::vector<int>{10, 10, 20, 30}));

    const art::RenderImage tiny = art::upscale_pixel_art(row, 3, 1, 0, 1);
    EXPECT_EQ(tiny.width, 1u);
    EXPECT_EQ(tiny.height, 1u);
    EXPECT_EQ(tiny.bgra[2], 10);
    EXPECT_GT(tiny.id, big.id);
    EXPECT_EQ(art::upscale_pixel_art(row, 3, 1, 1e9F, 1).width, art::largest_side);
}

TEST(PixelArt, Premultiplied) {
    const std::array<std::uint8_t, 4> red = {255, 0, 0, 128};
    const art::RenderImage image = art::upscale_pixel_art(red, 1, 1, 1, 1);
    EXPECT_EQ(image.bgra, (std::vector<std::uint8_t>{0, 0, 128, 128}));
    // Pixels the source does not hold stay transparent instead of being read.
    const art::RenderImage short_source = art::upscale_pixel_art(red, 2, 2, 1, 1);
    EXPECT_EQ(short_source.bgra[3], 128);
    EXPECT_EQ(short_source.bgra[7], 0);
}

// Every output pixel against the nearest source pixel taken one by one, at
// whole, fractional and shrinking factors, with a source short of bytes.
TEST(PixelArt, EachPixelIsItsNearestSourcePixel) {
    std::vector<std::uint8_t> cells(7 * 5 * 4);
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (float factor : {1.0F, 3.0F, 2.5F, 0.4F, 4.0F / 3.0F})
        for (std::size_t bytes : {cells.size(), cells.size() - 9}) {
            SCOPED_TRACE(factor);
            const std::span<const std::uint8_t> source(cells.data(), bytes);
            const auto image = art::upscale_pixel_art(source, 7, 5, factor, 1.5F);
            for (std::uint32_t y = 0; y < image.height; ++y)
                for (std::uint32_t x = 0; x < image.width; ++x) {
                    const std::size_t from = (std::min<std::size_t>(5ull * y / image.height, 4) * 7 +
                                              std::min<std::size_t>(7ull * x / image.width, 6)) * 4;
                    std::array<std::uint8_t, 4> want{};
                    if (from + 4 <= bytes) {
                        const unsigned a = cells[from + 3];
                        want = {static_cast<std::uint8_t>(cells[from + 2] * a / 255),
                                static_cast<std::uint8_t>(cells[from + 1] * a / 255),
                                static_cast<std::uint8_t>(cells[from] * a / 255), static_cast<std::uint8_t>(a)};
                    }
                    const auto* got = &image.bgra[(std::size_t{y} * image.width + x) * 4];
                    ASSERT_EQ((std::array<std::uint8_t, 4>{got[0], got[1], got[2], got[3]}), want) << x << "," << y;
                }
        }
}

TEST(Thumbnails, SharpBlurredAndUnreadable) {
    support::TempDir dir;
    const auto path = dir.path() / "shot.png";
    platform::write_atomically(path, support::png_bytes(400, 200)).value();
    auto sharp = art::thumbnail_image(path, false, 100);
    ASSERT_TRUE(sharp);
    EXPECT_EQ(sharp->width, 100u);
    EXPECT_EQ(sharp->height, 50u);
    auto blurred = art::thumbnail_image(path, true, 100);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->width, 288u);
    EXPECT_EQ(blurred->height, 162u);
    EXPECT_FALSE(art::thumbnail_image(dir.path() / "missing.png", false, 100));
}

// The frame sweep of the window's painted images, frame by frame: one drawn
// every frame stays, one not drawn for two frames goes in the next, and a new
// mark lets every image go at once.
TEST(ImageSweep, WhatTheFrameLetsGo) {
    // Last drawn in frames 10, 9 and 8, all under mark 7.
    const std::vector<art::ImageUse> images = {{1, 7, 10}, {2, 7, 9}, {3, 7, 8}};
    const struct {
        std::uint32_t mark;
        std::uint64_t frame;
        std::vector<std::uint64_t> stale;
    } cases[] = {
        {7, 10, {3}},  // drawn neither in this frame nor the last
        {7, 11, {2, 3}},
        {7, 12, {1, 2, 3}},
        {7, 9, {}},
        {8, 10, {1, 2, 3}},  // another mark: every image, however fresh
    };
    for (const auto& c : cases)
        EXPECT_EQ(art::stale_image_keys(images, c.mark, c.frame), c.stale) << c.mark << " " << c.frame;
    const std::vector<art::ImageUse> mixed = {{5, 6, 10}, {6, 7, 10}};
    EXPECT_EQ(art::stale_image_keys(mixed, 7, 10), (std::vector<std::uint64_t>{5}));
}
