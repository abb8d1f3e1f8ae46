/*
 * Checks that Base64 decoding accepts exactly the form that encoding produces and returns nothing
 * for other spellings.
 */
#include "platform/base64.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Base64, OnlyTheCanonicalPaddedFormDecodes) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    // "{}" is 16 bits, so the third character carries four of them and two spare zeros: '0' is
    // 110100. In "e31=" it is 110101, with a spare bit set.
    const Case cases[] = {
        {"e30=", "{}"},
        {"", ""},
        {"AAEC/w==", std::string("\x00\x01\x02\xff", 4)},
        {"e30", std::nullopt},     // padding left out
        {"e3 0=", std::nullopt},   // a space inside
        {"e30=\n", std::nullopt},  // a line break after
        {"e31=", std::nullopt},    // leftover bits set
        {"e3-_", std::nullopt},    // the URL alphabet
    };
    for (const auto& c : cases) EXPECT_EQ(platform::decode_base64(c.text), c.bytes) << c.text;
}

TEST(Base64, EncodingIsTheFormThatDecodesBack) {
    EXPECT_EQ(platform::encode_base64(""), "");
    EXPECT_EQ(platform::encode_base64("{}"), "e30=");
    EXPECT_EQ(platform::encode_base64(std::string("\x00\x01\x02\xff", 4)), "AAEC/w==");
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // The lengths run from 256 to 261 bytes, so each remainder by three, and with it each padding,
    // occurs twice.
    for (std::size_t length = 0; length <= 5; ++length) {
        const auto bytes = all.substr(250, length) + all;
        EXPECT_EQ(platform::decode_base64(platform::encode_base64(bytes)), bytes) << length;
    }
}

}  // namespace
