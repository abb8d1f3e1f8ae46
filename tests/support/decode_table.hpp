// Reading records in tests: short answers for one input, and tables of
// inputs with the record or the error each gives.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/codec.hpp"
#include "json/error.hpp"
#include "json/reader.hpp"

namespace support {

// "ok", or the error with its position.
template <class T>
std::string text_error(std::string_view text) {
    auto decoded = json::decode_text<T>(text);
    return decoded ? std::string("ok") : decoded.error().text();
}

// "ok", or the error's message alone.
template <class T>
std::string text_message(std::string_view text) {
    auto decoded = json::decode_text<T>(text);
    return decoded ? std::string("ok") : decoded.error().message;
}

// The same, reading from an already parsed value.
template <class T>
std::string value_message(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return "parse: " + parsed.error().text();
    auto decoded = json::from_value<T>(std::move(*parsed));
    return decoded ? std::string("ok") : decoded.error().message;
}

template <class T>
T decoded(std::string_view text) {
    auto d = json::decode_text<T>(text);
    if (!d) throw std::runtime_error(d.error().text());
    return std::move(*d);
}

// One row: an input and either the record it reads as or the error it gives.
// An expected error with " at line " is compared with the positioned text,
// any other with the message alone.
template <class T>
struct DecodeCase {
    std::string name;
    std::string input;
    std::variant<T, std::string> expected;
};

template <class T, class Decode>
void run_cases(const std::vector<DecodeCase<T>>& cases, Decode decode) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json::Decoded<T> got = decode(c.input);
        if (const T* want = std::get_if<T>(&c.expected)) {
            ASSERT_TRUE(got.has_value()) << got.error().text();
            EXPECT_TRUE(*got == *want);
            continue;
        }
        const auto& want = std::get<std::string>(c.expected);
        ASSERT_FALSE(got.has_value());
        if (want.find(" at line ") != std::string::npos) EXPECT_EQ(got.error().text(), want);
        else EXPECT_EQ(got.error().message, want);
    }
}

// A table read both from text and from a parsed value, the record checked by
// its compact written form, which must read back as the same record.
enum class ReadPath { Both, Text, Value };

struct ReadCase {
    std::string_view input;
    // The error message, or (starting with '{') the compact written form of the record read.
    std::string_view expect;
    ReadPath path = ReadPath::Both;
};

template <class R>
void expect_read(const json::Decoded<R>& got, std::string_view expect, std::string_view how) {
    SCOPED_TRACE(how);
    if (expect.starts_with('{')) {
        ASSERT_TRUE(got.has_value()) << got.error().message;
        EXPECT_EQ(json::to_string(*got), expect);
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
void run_read_cases(std::span<const ReadCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        if (c.path != ReadPath::Value) expect_read<R>(json::decode_text<R>(c.input), c.expect, "from text");
        if (c.path != ReadPath::Text) {
            auto value = json::parse(c.input);
            ASSERT_TRUE(value.has_value()) << value.error().message;
            expect_read<R>(read_value<R>(std::move(*value)), c.expect, "from a value");
        }
    }
}

}  // namespace support
