/*
 * Packs and unpacks gzip in memory, then reads level files from disk in gzip or plain form. The
 * first test covers the lead byte, the output cap and input that gives no value. The second writes
 * small files with `put` and reads them back, where damaged, non-NBT and absent files give
 * nullopt.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped.hpp"
#include "torvane-world/gzip.hpp"

namespace {

void put(const std::filesystem::path& path, std::string_view bytes) {
    // The stream is a temporary, so it closes at the semicolon and the bytes are in the file
    // before the caller reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Gzip, InflatesOneMemberUpToTheCap) {
    const std::string text(100'000, 'x');
    const auto packed = world::gzip_deflate(text);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);
    EXPECT_EQ(world::gzip_inflate(packed), text);
    // A second member is not read.
    EXPECT_EQ(world::gzip_inflate(packed + world::gzip_deflate("more")), text);
    // Beyond the cap the output stops, without an error.
    EXPECT_EQ(world::gzip_inflate(packed, 40'000), std::string(40'000, 'x'));
    // Not gzip, or cut short: none.
    EXPECT_EQ(world::gzip_inflate("plain bytes"), std::nullopt);
    EXPECT_EQ(world::gzip_inflate(packed.substr(0, packed.size() - 20)), std::nullopt);
}

TEST(Gzip, LevelDatReadsGzipAndPlainNbt) {
    support::TempDir dir;
    // The length is passed because the bytes hold zeros, at which a plain literal would end.
    const std::string nbt_bytes{"\x0A\x00\x00\x03\x00\x01\x61\x00\x00\x00\x05\x00", 12};
    struct Case {
        const char* name;
        std::string file;
        bool reads;
    };
    const Case cases[] = {
        {"gzip", world::gzip_deflate(nbt_bytes), true},
        {"plain", nbt_bytes, true},
        {"damaged gzip", world::gzip_deflate(nbt_bytes).substr(0, 10), false},
        {"not NBT", "\x0A\x00", false},
    };
    for (const auto& c : cases) {
        put(dir.path() / c.name, c.file);
        auto root = world::read_level_dat(dir.path() / c.name);
        ASSERT_EQ(root.has_value(), c.reads) << c.name;
        if (c.reads) {
            EXPECT_EQ(*nbt::nbt_compound_get(*root, "a"), nbt::Tag(std::int32_t{5})) << c.name;
        }
    }
    EXPECT_EQ(world::read_level_dat(dir.path() / "missing"), std::nullopt);
}

}  // namespace
