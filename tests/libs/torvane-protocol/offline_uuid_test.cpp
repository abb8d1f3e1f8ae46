/*
 * Checks md5 against OpenSSL over growing inputs, then offline_player_uuid against fixed values
 * and against UUIDs rebuilt from the reference digest.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "torvane-protocol/torvane-protocol.hpp"

using namespace torvane_protocol;

namespace {
// OpenSSL's MD5 as the independent reference.
Md5Digest reference_md5(const std::string& bytes) {
    Md5Digest out{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_md5(), nullptr);
    return out;
}
}  // namespace

TEST(Md5, EqualsTheReferenceForEveryLengthUpToTwoBlocksAndMore) {
    std::string text;
    for (int length = 0; length <= 200; ++length) {
        EXPECT_EQ(md5(text), reference_md5(text)) << "length " << length;
        // Each seventh length adds a byte above 127, such as 'a' + 128 = 225 at length 0, to cover
        // signed char handling.
        text += static_cast<char>('a' + length % 26 + (length % 7 == 0 ? 128 : 0));
    }
}

TEST(OfflineUuid, KnownNamesAndTheVersionAndVariantDigits) {
    EXPECT_EQ(offline_player_uuid("abc").text(), "3d5cec06bd1531fa982f5dac8c06f1c7");
    EXPECT_EQ(offline_player_uuid("").text(), "fc5bc365aedf30a88b8904e462e29bde");
    EXPECT_NE(offline_player_uuid("Steve"), offline_player_uuid("steve"));
    // Names that push the hashed text past 56 bytes of a block, and non-ASCII names.
    for (const std::string& name : std::vector<std::string>{"Steve", std::string(42, 'x'), std::string(60, 'y'), std::string("Ñandú")}) {
        // The prefix OfflinePlayer: takes 14 bytes, so 42 more make exactly 56, where MD5's
        // padding needs a second block.
        auto uuid = offline_player_uuid(name).text();
        ASSERT_EQ(uuid.size(), 32u);
        EXPECT_EQ(uuid[12], '3') << name;
        EXPECT_NE(std::string("89ab").find(uuid[16]), std::string::npos) << name;
        auto digest = reference_md5("OfflinePlayer:" + name);
        // Byte 6 gets version 3 in its high half and byte 8 the variant bits 10; these are text
        // digits 12 and 16.
        digest[6] = (digest[6] & 0x0F) | 0x30;
        digest[8] = (digest[8] & 0x3F) | 0x80;
        EXPECT_EQ(offline_player_uuid(name).bytes, digest) << name;
    }
}
