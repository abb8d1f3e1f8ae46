// Integers of every length read whole whatever follows them and wherever the
// input ends, checked against the standard library's reading of the digits.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "json/reader.hpp"

namespace {

// What an integer's text reads as: unsigned when it fits, signed when
// negative and within range, else a floating number.
json::Value expected_integer(const std::string& text) {
    const bool negative = text.front() == '-';
    const std::string digits = text.substr(negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const bool fits = ec == std::errc() && end == digits.data() + digits.size();
    if (!negative && fits) return json::Value(magnitude);
    if (negative && fits && magnitude <= (std::uint64_t{1} << 63))
        return json::Value(static_cast<std::int64_t>(0 - magnitude));
    return json::Value(std::strtod(text.c_str(), nullptr));
}

std::string read(const std::string& text) {
    auto value = json::parse(text);
    return value ? json::to_string(*value) : "error: " + value.error().text();
}

TEST(Numbers, EveryLengthReadsWholeBeforeAnyByte) {
    const std::string pattern = "9876543210123456789012";
    std::vector<std::string> integers;
    for (std::size_t n = 1; n <= pattern.size(); ++n) {
        integers.push_back(pattern.substr(0, n));
        integers.push_back("1" + std::string(n - 1, '0'));
        integers.push_back(std::string(n, '9'));
        integers.push_back("-" + pattern.substr(0, n));
        integers.push_back("-" + std::string(n, '9'));
    }
    integers.push_back("18446744073709551615");
    integers.push_back("-9223372036854775808");
    for (const auto& integer : integers) {
        const std::string written = json::to_string(expected_integer(integer));
        // The input ends right after the digits, or after spaces of every
        // length, so the bytes past the number are fewer or more than eight.
        for (std::size_t spaces = 0; spaces <= 9; ++spaces) {
            const std::string text = integer + std::string(spaces, ' ');
            EXPECT_EQ(read(text), written) << text;
        }
        for (const std::string after : {",7]", "]", " ]", "\n]", ",7,8,9,10,11]"})
            EXPECT_EQ(read("[" + integer + after), "[" + written + (after.front() == ',' ? after.substr(0, after.size() - 1) : "") + "]")
                << integer << after;
        EXPECT_EQ(read("{\"n\":" + integer + "}"), "{\"n\":" + written + "}") << integer;
        // Bytes just below '0' and just above '9', letters and high bytes end
        // the number, and the list then finds them in its way.
        const std::string column = std::to_string(integer.size() + 2);
        for (char after : {'/', ':', 'x', '\x80', '\xff', '\0'})
            EXPECT_EQ(read("[" + integer + after + "]"), "error: expected `,` or `]` at line 1 column " + column)
                << integer << " then byte " << static_cast<int>(static_cast<unsigned char>(after));
        // A fraction or an exponent makes it a floating number.
        for (const std::string tail : {".5", "e2", "E-1", ".25e+3"}) {
            const std::string text = integer + tail;
            EXPECT_EQ(read("[" + text + "]"), "[" + json::to_string(json::Value(std::strtod(text.c_str(), nullptr))) + "]")
                << text;
        }
    }
}

}  // namespace
