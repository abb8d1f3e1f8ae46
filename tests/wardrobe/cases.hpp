// One table of inputs per record, each read from text and from a parsed value.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "json/codec.hpp"
#include "json/reader.hpp"

namespace wardrobe_tests {

enum class Path { Both, Text, Value };

struct Case {
    std::string_view input;
    // The error message, or (starting with '{') the compact written form of the record read.
    std::string_view expect;
    Path path = Path::Both;
};

template <class R>
void expect_outcome(const json::Decoded<R>& got, std::string_view expect, std::string_view how) {
    SCOPED_TRACE(how);
    if (expect.starts_with('{')) {
        ASSERT_TRUE(got.has_value()) << got.error().message;
        EXPECT_EQ(json::to_string(*got), expect);
        // What is written reads back as the same record.
        auto again = json::decode_text<R>(json::to_string(*got));
        ASSERT_TRUE(again.has_value()) << again.error().message;
        EXPECT_TRUE(*again == *got);
    } else {
        ASSERT_FALSE(got.has_value()) << json::to_string(*got);
        EXPECT_EQ(got.error().message, expect);
    }
}

template <class R>
json::Decoded<R> read_value(json::Value value) {
    if constexpr (requires { R::from_json_value(json::Value{}); }) return R::from_json_value(std::move(value));
    else return json::from_value<R>(std::move(value));
}

template <class R>
void run_cases(std::span<const Case> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        if (c.path != Path::Value) expect_outcome<R>(json::decode_text<R>(c.input), c.expect, "from text");
        if (c.path != Path::Text) {
            auto value = json::parse(c.input);
            ASSERT_TRUE(value.has_value()) << value.error().message;
            expect_outcome<R>(read_value<R>(std::move(*value)), c.expect, "from a value");
        }
    }
}

// A claim window as the service sends it when it says nothing more.
inline constexpr std::string_view bare_claim = R"({"state":"open","items":[]})";
inline constexpr std::string_view bare_claim_written =
    R"({"state":"open","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false})";

}  // namespace wardrobe_tests
