/*
 * Decodes the location record from JSON, checks the exact error texts and writes it back. Only
 * shape and types are judged at this level: empty or relative roots and any u32 version pass,
 * while read_location refuses unsupported versions and bad paths later.
 */
#include <gtest/gtest.h>

#include "data_location/location.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"

using namespace support;
using data_location::Location;
using data_location::Roots;

TEST(LocationRecord, Reading) {
    const Location want{1, Roots{"/l", "/g", "/b"}};
    EXPECT_EQ(decoded<Location>(R"({"version": 1, "roots": {"launcher": "/l", "game": "/g", "build": "/b"}})"), want);
    // The array form takes the fields by position, so their order in the record matters.
    EXPECT_EQ(decoded<Location>(R"([1, ["/l", "/g", "/b"]])"), want);
    // The largest u32 still fits, and the keys may come in either order.
    EXPECT_EQ(decoded<Location>(R"({"roots": ["", "g", "b"], "version": 4294967295})").version, 4294967295u);
    EXPECT_EQ(decoded<Location>(R"({"version": 0, "roots": ["", "g", "b"]})").roots.launcher, "");
}

TEST(LocationRecord, Errors) {
    struct Case {
        const char* text;
        const char* error;
    };
    // 4294967296 is one past the u32 range. A float is refused even when whole, and 1e0 is shown
    // as `1.0` because the message prints the parsed value. A missing field is reported at the
    // closing brace of its object.
    const Case cases[] = {
        {R"({"version": 1, "x": 1})", "unknown field `x`, expected `version` or `roots` at line 1 column 18"},
        {R"({"version": 1, "roots": {"launcher": "l", "game": "g", "build": "b", "cache": "c"}})",
         "unknown field `cache`, expected one of `launcher`, `game`, `build` at line 1 column 76"},
        {R"({"version": 1, "roots": {"launcher": "l"}})", "missing field `game` at line 1 column 41"},
        {R"({"version": 4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 22"},
        {R"({"version": -1})", "invalid value: integer `-1`, expected u32 at line 1 column 14"},
        {R"({"version": 1.0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 15"},
        {R"({"version": 1e0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 15"},
        {R"({"version": 1, "roots": {"launcher": 1}})", "invalid type: integer `1`, expected path string at line 1 column 38"},
        {R"([1])", "invalid length 1, expected struct Location with 2 elements at line 1 column 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_error<Location>(c.text), c.error) << c.text;
}

TEST(LocationRecord, WrittenFileReadsBack) {
    const RoundTrip cases[] = {
        pretty("location", Location{1, Roots{"/l", "/g", "/b"}}),
    };
    expect_round_trips(cases);
}
