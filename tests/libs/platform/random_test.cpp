// Random bytes fill the whole buffer, fresh on every call.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/random.hpp"

namespace {

TEST(RandomBytes, FillEveryByteAndDifferEachTime) {
    std::array<std::uint8_t, 4096> first{}, second{};
    ASSERT_TRUE(platform::random_bytes(first));
    ASSERT_TRUE(platform::random_bytes(second));
    EXPECT_NE(first, second);
    // A partial fill would leave the tail as it was (zero).
    EXPECT_TRUE(std::any_of(first.end() - 16, first.end(), [](std::uint8_t b) { return b != 0; }));
    EXPECT_TRUE(platform::random_bytes({}));
}

}  // namespace
