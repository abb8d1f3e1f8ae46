/*
 * Pins the exact text the JSON writer produces for a described struct, for strings, for numbers
 * and for parsed trees, in compact and indented layout. The struct is tied to JSON by a Describe
 * specialization, which the writer and decode_text both use. Several tests read the written text
 * back, so the writer and the reader have to agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "json/reader.hpp"
#include "json/record.hpp"

namespace {

struct Entry {
    std::string id;
    std::optional<std::string> icon;
    std::optional<std::string> group;
    std::vector<std::uint32_t> sizes;
    std::map<std::string, bool> flags;
};

}  // namespace

// The options decide what an absent value looks like: an empty "icon" is left out, an empty
// "group" is written as null because of Write::Always, and the defaulted containers are written
// even when empty, as [] and {}. The specialization must come before the first use with Entry, and
// outside the unnamed namespace.
template <>
struct json::Describe<Entry> {
    static constexpr std::string_view name = "Entry";
    static constexpr std::array fields = {
        json::field<&Entry::id>("id"),
        json::field<&Entry::icon>("icon"),
        json::field<&Entry::group>("group", {.write = json::Write::Always}),
        json::field<&Entry::sizes>("sizes", json::defaulted),
        json::field<&Entry::flags>("flags", json::defaulted),
    };
};

namespace {

TEST(Writer, PrettyAndCompactLayout) {
    // The flags are given as z, b but come out as b, z, because std::map iterates in key order.
    Entry e{"a", std::nullopt, std::nullopt, {1, 2}, {{"z", true}, {"b", false}}};
    EXPECT_EQ(json::to_string_pretty(e),
              "{\n  \"id\": \"a\",\n  \"group\": null,\n  \"sizes\": [\n    1,\n    2\n  ],\n"
              "  \"flags\": {\n    \"b\": false,\n    \"z\": true\n  }\n}");
    EXPECT_EQ(json::to_string(e), "{\"id\":\"a\",\"group\":null,\"sizes\":[1,2],\"flags\":{\"b\":false,\"z\":true}}");
    Entry empty{"b", "icon", "g", {}, {}};
    EXPECT_EQ(json::to_string_pretty(empty),
              "{\n  \"id\": \"b\",\n  \"icon\": \"icon\",\n  \"group\": \"g\",\n  \"sizes\": [],\n  \"flags\": {}\n}");
    auto back = json::decode_text<Entry>(json::to_string_pretty(empty));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->icon, "icon");
}

TEST(Writer, StringEscapes) {
    EXPECT_EQ(json::to_string(std::string("\"\\\b\f\n\r\t\x01\x1f\x7f/\xC3\xA9")),
              "\"\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\u001f\x7f/\xC3\xA9\"");
}

TEST(Writer, NumbersInShortestForm) {
    struct Case { double value; std::string_view text; };
    // The table fixes where the notation switches: 1e15 is written out but 1e16 is not, and
    // 0.00001 is written out but 1e-6 is not. Whole numbers keep ".0" so they read back as
    // floating point, minus zero keeps its sign, and NaN and infinity become null because JSON has
    // no form for them.
    const Case cases[] = {
        {200.0, "200.0"},   {0.1, "0.1"},         {-1.5, "-1.5"},
        {1e300, "1e300"},   {1e-7, "1e-7"},       {1e16, "1e16"},
        {1e15, "1000000000000000.0"}, {0.0001, "0.0001"}, {0.00001, "0.00001"}, {0.000001, "1e-6"},
        {123456789012345680.0, "1.2345678901234568e17"}, {-0.0, "-0.0"}, {0.0, "0.0"},
        {2.5e-10, "2.5e-10"}, {1.7976931348623157e308, "1.7976931348623157e308"},
        {static_cast<double>(16.7f), "16.700000762939453"},
        {NAN, "null"}, {INFINITY, "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::to_string(c.value), c.text) << c.value;
    // A float gets the shortest digits that identify it as a float. Once it is put in a Value it
    // is a double, and the same number needs 17 digits.
    EXPECT_EQ(json::to_string(16.7f), "16.7");
    EXPECT_EQ(json::to_string(json::Value(16.7f)), "16.700000762939453");
    EXPECT_EQ(json::to_string(std::int64_t{-42}), "-42");
    // This is past the signed 64-bit range, so it must not pass through a signed integer.
    EXPECT_EQ(json::to_string(UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(json::format_f64(1000.0), "1000.0");
}

TEST(Writer, ValuesRoundTrip) {
    // The keys are deliberately out of order: b, a, e must come back as written, since a parsed
    // object keeps its member order.
    const std::string text = "{\"b\":[1,-2,2.5,true,null,\"x\"],\"a\":{\"n\":{}},\"e\":[]}";
    auto value = json::parse(text);
    ASSERT_TRUE(value);
    EXPECT_EQ(json::to_string(*value), text);
    auto again = json::parse(json::to_string_pretty(*value));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *value);
}

}  // namespace
