// The wardrobe's small pictures in the real program's gallery: thumbnails
// drawn by workers and shown once their answers come back, and marks drawn at
// the window's scale, a replaced one let go a frame later.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base64.hpp"
#include "gallery_support.hpp"
#include "picture_files.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

std::string base64(std::string_view bytes) { return platform::encode_base64(bytes); }

constexpr std::uint32_t red = 0xC81E1E, blue = 0x1E1EC8, yellow = 0xC8C81E;

// A cape of 10 × 16 × 1 behind the body: its outer side (toward +z, the
// player's back) red, its inner side blue, its edges yellow.
std::uint32_t cape_texel(std::uint32_t x, std::uint32_t y) {
    std::uint32_t rgb = yellow;
    if (y >= 1 && y < 17 && x >= 12 && x < 22) rgb = red;
    if (y >= 1 && y < 17 && x >= 1 && x < 11) rgb = blue;
    return rgb << 8 | 0xFF;
}

std::uint32_t flat_blue(std::uint32_t, std::uint32_t) { return blue << 8 | 0xFF; }
std::uint32_t flat_red(std::uint32_t, std::uint32_t) { return 0xFF0000FFu; }

std::string item(std::string_view id, std::string_view slot, const std::string& png, std::string_view rest) {
    return R"({"format": 1, "id": ")" + std::string(id) + R"(", "slot": ")" + std::string(slot) +
           R"(", "texture": {"png": ")" + base64(png) + R"("}, )" + std::string(rest) + "}";
}

void write_items(const fs::path& folder) {
    std::ofstream(folder / "cape.json") << item(
        "cape", "back", support::png_bytes(32, 32, cape_texel),
        R"("parts": [{"name": "cape", "cubes": [{"origin": [-5, 0, 2], "size": [10, 16, 1], "uv": [0, 0]}]}])");
    std::ofstream(folder / "shirt.json") << item(
        "shirt", "torso", support::png_bytes(32, 32, flat_blue),
        R"("parts": [{"name": "shirt", "cubes": [{"origin": [-4, 0, -2], "size": [8, 12, 4], "uv": [0, 0], "inflate": 0.5}]}])");
    std::ofstream(folder / "tag.json") << item("tag", "name_tag", support::png_bytes(4, 4, flat_red),
                                               R"("parts": [], "tag": {"line": "#ffffff"})");
}

// Pixels inside the element's box of `rgb` at any of the renderer's shades.
int count_shaded(const gallery::Shown& shown, const gallery::Element& box, std::uint32_t rgb) {
    const double want[3] = {double(rgb >> 16 & 0xFF), double(rgb >> 8 & 0xFF), double(rgb & 0xFF)};
    int n = 0;
    for (int y = int(box.y); y < int(box.y + box.height); ++y)
        for (int x = int(box.x); x < int(box.x + box.width); ++x) {
            const std::uint32_t p = shown.pixel(x, y);
            const double got[3] = {double(p >> 16 & 0xFF), double(p >> 8 & 0xFF), double(p & 0xFF)};
            const double shade = got[0] / want[0];
            if (shade < 0.3 || shade > 1.01) continue;
            if (std::abs(got[1] - want[1] * shade) <= 3 && std::abs(got[2] - want[2] * shade) <= 3) ++n;
        }
    return n;
}

// The grab kept as cosmetics-NAME.png under test-shots.
void keep(const gallery::Shown& shown, const std::string& name) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    pictures_test::write_png(shots / ("cosmetics-" + name + ".png"), shown.shot.width, shown.shot.height, 4, shown.shot.rgba);
}

TEST(CosmeticsPictures, ThumbnailsAreDrawnOncePerOfferAndShowTheCapeFromBehindAndTheShirtOnTheMannequin) {
    support::TempDir items;
    write_items(items.path());
    const auto shown = gallery::show("cosmetics-thumbs", "dark-glass", {{"TORVANE_TEST_COSMETICS", items.path().string()}});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    keep(shown, "thumbs");

    // Two tiles of one offer and size, one job; the shirt's, the second.
    EXPECT_EQ(shown.element("cosmetics-thumbs-jobs").text, "2");
    const auto& cape = shown.element("cosmetics-thumb-cape");
    EXPECT_GT(count_shaded(shown, cape, red), 300);
    EXPECT_EQ(count_shaded(shown, cape, blue), 0);  // the inner side faces away
    EXPECT_GT(count_shaded(shown, shown.element("cosmetics-thumb-cape-again"), red), 300);

    const auto& shirt = shown.element("cosmetics-thumb-shirt");
    EXPECT_GT(count_shaded(shown, shirt, blue), 300);
    EXPECT_GT(count_shaded(shown, shirt, 0xC4C4CC), 30);  // the mannequin's light grey head and arms
}

TEST(CosmeticsPictures, MarksAreDrawnAtTheWindowScaleAndAReplacedOneIsLetGo) {
    support::TempDir items;
    write_items(items.path());
    const auto shown = gallery::show("cosmetics-marks", "dark-glass",
                                     {{"TORVANE_TEST_COSMETICS", items.path().string()}, {"QT_SCALE_FACTOR", "1.5"}});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    keep(shown, "marks");
    ASSERT_EQ(shown.shot.width, 300u);

    // The game mark at (20, 20): 16 window pixels, 24 device pixels, each of its 8 × 8 pixels 3 × 3.
    EXPECT_EQ(shown.element("cosmetics-mark-game").width, 16);
    auto at = [&](int column, int row) { return shown.pixel(30 + 3 * column + 1, 30 + 3 * row + 1); };
    EXPECT_EQ(at(2, 1), 0xFFFFFFu);
    EXPECT_EQ(at(5, 3), 0xFFFFFFu);
    EXPECT_EQ(at(0, 4), 0xA98FFFu);
    EXPECT_EQ(at(7, 4), 0xA98FFFu);
    EXPECT_EQ(shown.pixel(30 + 23, 30 + 13), 0xA98FFFu);
    EXPECT_NE(shown.pixel(30 + 24, 30 + 13), 0xA98FFFu);
    EXPECT_NE(at(3, 1), 0xFFFFFFu);

    // The name tag's 4 × 4 mark enlarged by 2: 8 window pixels. A new hash drew it
    // once more and the first picture went at a later frame.
    EXPECT_EQ(shown.element("cosmetics-mark-tag").width, 8);
    EXPECT_EQ(shown.pixel(90 + 6, 30 + 6), 0xFF0000u);
    EXPECT_EQ(shown.element("cosmetics-marks-drawn").text, "2 1");
}

}  // namespace
