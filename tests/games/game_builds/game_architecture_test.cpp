/*
 * Reads the marker holding the requested and the installed architecture from JSON, checks the
 * error texts for bad input, and writes a marker to see that it reads back the same.
 */
#include <gtest/gtest.h>

#include "game_builds/game_architecture.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"

using namespace support;
using game_builds::InstalledGameArchitecture;
using shared_enums::GameArchitecture;

// An unknown field such as "x" is ignored. The name for 64-bit Intel is "x64", so "x86_64" is
// refused, and a list is read by position and needs both values.
TEST(InstalledGameArchitecture, Reading) {
    EXPECT_EQ(decoded<InstalledGameArchitecture>(R"({"requested": "auto", "binary": "arm64", "x": [1]})"),
              (InstalledGameArchitecture{GameArchitecture::Auto, GameArchitecture::Arm64}));
    EXPECT_EQ(text_message<InstalledGameArchitecture>(R"({"requested": "auto", "binary": "x86_64"})"),
              "unknown variant `x86_64`, expected one of `auto`, `x64`, `arm64`");
    EXPECT_EQ(text_message<InstalledGameArchitecture>(R"(["x64"])"),
              "invalid length 1, expected struct InstalledGameArchitecture with 2 elements");
}

TEST(InstalledGameArchitecture, WrittenMarkerReadsBack) {
    const RoundTrip cases[] = {
        pretty("architecture", InstalledGameArchitecture{GameArchitecture::Auto, GameArchitecture::X64}),
    };
    expect_round_trips(cases);
}
