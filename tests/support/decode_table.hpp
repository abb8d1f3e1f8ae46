// One row of a decoding table: an input and either the record it reads as or
// the error it gives. An expected error with " at line " is compared with the
// positioned text, any other with the message alone.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "json/error.hpp"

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
