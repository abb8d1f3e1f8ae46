// Part files that grow past the stretches handed to the disk early.
#include <gtest/gtest.h>

#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/part_file.hpp"
#include "support/scoped.hpp"

namespace {

using platform::digest::Algorithm;

// Written in odd-sized pieces, so stretch ends fall inside writes; long
// enough that early stretches are waited for and dropped from the cache.
TEST(PartFile, ABigFileArrivesWholeAfterItsEarlyStretchesLeftTheCache) {
    support::TempDir dir;
    std::string body(70u << 20, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 2654435761u) >> 13);
    auto part = platform::PartFile::create(dir / "big.bin.part");
    ASSERT_TRUE(part) << part.error().message();
    for (std::size_t at = 0; at < body.size();) {
        const auto n = std::min<std::size_t>(body.size() - at, 3'000'017);
        ASSERT_TRUE(part->write(std::string_view(body).substr(at, n)));
        at += n;
    }
    ASSERT_TRUE(part->move_to(dir / "big.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "big.bin.part"));
    auto read = platform::read_bytes(dir / "big.bin", body.size());
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->size(), body.size());
    EXPECT_EQ(platform::digest::hex_of(Algorithm::sha256, *read), platform::digest::hex_of(Algorithm::sha256, body));
}

}  // namespace
