#include "platform/base64.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Base64, OnlyTheCanonicalPaddedFormDecodes) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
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

}  // namespace
