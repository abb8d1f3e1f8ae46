/*
 * Builds small WOFF files in memory and checks what `window_fonts::sfnt_from_woff` makes of them.
 * One test reads the resulting font's header and table records back and compares them with the
 * input tables; the other damages one good file in several ways and expects no result. The byte
 * helpers write and read big-endian numbers, the order both formats use.
 */
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "woff.hpp"

namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xFF));
}
// `at + 3` must lie inside `s`. The cast to unsigned char keeps bytes of 0x80 and up from being
// sign-extended into the higher bits.
std::uint32_t be32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}
std::uint16_t be16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) << 8 | static_cast<unsigned char>(s[at + 1]));
}

struct Table {
    std::uint32_t tag;
    std::string data;
    bool compress;
};

// A WOFF file as a font tool writes it: header, directory, then each table
// (zlib-compressed where asked) padded to four bytes.
std::string make_woff(const std::vector<Table>& tables) {
    std::string body;
    std::string directory;
    // The header written below takes 44 bytes (three 32-bit fields, two 16-bit ones, 28 zeros) and
    // each directory entry 20 (five 32-bit fields), so three tables start at 104.
    const std::size_t data_start = 44 + 20 * tables.size();
    std::uint32_t checksum = 0x1000;
    for (const auto& t : tables) {
        std::string stored = t.data;
        if (t.compress) {
            uLongf size = compressBound(t.data.size());
            stored.assign(size, '\0');
            compress(reinterpret_cast<Bytef*>(stored.data()), &size, reinterpret_cast<const Bytef*>(t.data.data()),
                     t.data.size());
            // `compress` replaced the worst-case bound in `size` with the length really written.
            stored.resize(size);
        }
        put32(directory, t.tag);
        put32(directory, static_cast<std::uint32_t>(data_start + body.size()));
        put32(directory, static_cast<std::uint32_t>(stored.size()));
        put32(directory, static_cast<std::uint32_t>(t.data.size()));
        // Not computed from the data: consecutive numbers let the test see that each entry's
        // checksum is carried over.
        put32(directory, checksum++);
        body += stored;
        // The lengths above exclude this padding: the 6 bytes of "headxx" take up 8.
        body.resize((body.size() + 3) / 4 * 4, '\0');
    }
    std::string woff;
    put32(woff, 0x774F4646);
    put32(woff, 0x00010000);  // TrueType outlines
    put32(woff, static_cast<std::uint32_t>(data_start + body.size()));
    put16(woff, static_cast<std::uint16_t>(tables.size()));
    put16(woff, 0);
    woff.append(28, '\0');  // sizes, versions, no metadata or private block
    return woff + directory + body;
}

TEST(Woff, TablesComeOutInflatedAlignedAndIndexed) {
    const std::vector<Table> tables = {
        {0x636D6170, std::string(300, 'c'), true},  // cmap, compressed
        {0x68656164, "headxx", false},              // head, stored, needs padding
        {0x6E616D65, std::string(40, 'n'), true},   // name
    };
    const auto sfnt = window_fonts::sfnt_from_woff(make_woff(tables));
    ASSERT_TRUE(sfnt);
    EXPECT_EQ(be32(*sfnt, 0), 0x00010000u);
    EXPECT_EQ(be16(*sfnt, 4), 3);
    // The largest power of two not above 3 is 2: 2 * 16 = 32, its log2 is 1, and 3 * 16 - 32 = 16
    // remains.
    EXPECT_EQ(be16(*sfnt, 6), 32);  // search range: 2 tables' worth
    EXPECT_EQ(be16(*sfnt, 8), 1);
    EXPECT_EQ(be16(*sfnt, 10), 16);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::size_t record = 12 + 16 * i;
        const std::uint32_t offset = be32(*sfnt, record + 8), length = be32(*sfnt, record + 12);
        SCOPED_TRACE(i);
        EXPECT_EQ(be32(*sfnt, record), tables[i].tag);
        EXPECT_EQ(be32(*sfnt, record + 4), 0x1000 + i);
        EXPECT_EQ(offset % 4, 0u);
        ASSERT_EQ(length, tables[i].data.size());
        ASSERT_LE(offset + length, sfnt->size());
        EXPECT_EQ(sfnt->substr(offset, length), tables[i].data);
    }
    EXPECT_EQ(sfnt->size() % 4, 0u);
}

TEST(Woff, BrokenFilesAreRefused) {
    const std::string good = make_woff({{0x636D6170, std::string(300, 'c'), true}});
    // The undamaged file must pass, or the refusals below would prove nothing.
    ASSERT_TRUE(window_fonts::sfnt_from_woff(good));
    auto with = [&](std::size_t at, std::uint32_t value) {
        std::string s = good;
        std::string v;
        put32(v, value);
        s.replace(at, 4, v);
        return s;
    };
    // The only directory entry starts at 44, with its offset at +4, stored length at +8 and full
    // length at +12. Cutting at 50 leaves 6 of its 20 bytes; 301 claims one byte more than the
    // data inflates to.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not woff", with(0, 0x4F54544F)},
        {"directory cut off", good.substr(0, 50)},
        {"table past the end", with(44 + 4, static_cast<std::uint32_t>(good.size()))},
        {"stored larger than the file", with(44 + 8, 0xFFFFFF00)},
        {"inflates short", with(44 + 12, 301)},
        {"stored larger than the table", with(44 + 12, 2)},
    };
    for (const auto& [name, woff] : cases) EXPECT_FALSE(window_fonts::sfnt_from_woff(woff)) << name;
}

}  // namespace
