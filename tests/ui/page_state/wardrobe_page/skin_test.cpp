// The player's skin as the wardrobe finds it among the profile heads' files.
#include "wardrobe_page/skin.hpp"

#include <gtest/gtest.h>

#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

namespace wardrobe_page {
namespace {

// Bit-by-bit CRC-32 in the reflected form that PNG chunks use: it starts from all ones and returns
// the complement, and both are needed for a decoder to accept the result.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims `width` × 64 before any row, its checksum right.
std::string claimed_width(std::uint32_t width) {
    // The bytes start as a valid 64 × 64 PNG, so the claimed width is the only thing a decoder can
    // object to.
    std::string png = support::png_bytes(64, 64);
    // The width sits at offset 16, after the 8-byte signature and the chunk's length and type,
    // with the high byte first: 100000 is 0x000186A0, written as 00 01 86 A0.
    for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    // The checksum covers the chunk's 4 type bytes and 13 data bytes, so it must be taken after
    // the width is written; it is stored right behind them, at 12 + 17 = 29.
    const std::uint32_t crc = crc32(std::string_view(png).substr(12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

TEST(WardrobeSkin, OnlyADownloadedSixtyFourSquareSkinIsWorn) {
    support::TempDir heads;
    const auto red = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0xFF0000FFu; };
    const std::string square = support::png_bytes(64, 64, red);
    const struct {
        const char* label;
        std::optional<std::string> file;
        const char* variant;
        std::uint8_t model;
    } cases[] = {
        {"slim", square, "slim", WardrobeSkin::slim},
        {"capitals are wide", square, "SLIM", WardrobeSkin::wide},
        {"classic", square, "classic", WardrobeSkin::wide},
        {"not downloaded", std::nullopt, "slim", WardrobeSkin::none},
        {"old layout", support::png_bytes(64, 32), "slim", WardrobeSkin::none},
        {"cut short", square.substr(0, square.size() / 2), "slim", WardrobeSkin::none},
        {"huge header", claimed_width(100000), "slim", WardrobeSkin::none},
        {"no picture", "not a png", "slim", WardrobeSkin::none},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A URL of its own for each case keeps "not downloaded" from finding the file an earlier
        // case wrote.
        const std::string url = "https://textures.example/texture/" + std::to_string(n++);
        if (c.file) {
            // The file must bear the SHA-1 of the skin's URL in hex plus ".png", as that is the
            // name the lookup goes by.
            const auto name = platform::digest::hex_of(platform::digest::Algorithm::sha1, url) + ".png";
            ASSERT_TRUE(platform::write_atomically(heads / name, *c.file));
        }
        account::Account player{"u", "Alex", std::pair{url, std::string(c.variant)}, std::nullopt};
        const auto skin = wardrobe_skin(player, heads.path());
        EXPECT_EQ(skin.model, c.model);
        EXPECT_EQ(skin.picture != nullptr, c.model != WardrobeSkin::none);
        if (skin.picture) {
            // Four bytes a pixel, 16384 in all; the first pixel then shows the order red, green,
            // blue, alpha.
            ASSERT_EQ(skin.picture->size(), 64u * 64 * 4);
            EXPECT_EQ((std::vector<std::uint8_t>(skin.picture->begin(), skin.picture->begin() + 4)),
                      (std::vector<std::uint8_t>{255, 0, 0, 255}));
        }
    }
    EXPECT_EQ(wardrobe_skin(account::Account{"u", "Alex", std::nullopt, std::nullopt}, heads.path()).model,
              WardrobeSkin::none);
}

}  // namespace
}  // namespace wardrobe_page
