/*
 * Walks the bytes one character at a time and stops at the first one that breaks UTF-8, returning
 * a message with the index where its sequence starts, or nothing once the end is reached.
 */
#include "base/utf8_error.hpp"

#include <fmt/format.h>

namespace base {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::optional<std::string> utf8_error(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The first byte decides the length and the range of the second.
        std::size_t width = 0;
        // A narrowed second byte rules out overlong forms, surrogates and values above U+10FFFF
        // without decoding. ED A0 80 would be U+D800, and A0 is above the 9F limit after ED.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            width = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            width = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            width = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        auto invalid = [&](std::size_t length) {
            return fmt::format("invalid utf-8 sequence of {} bytes from index {}", length, i);
        };
        if (width == 0) return invalid(1);
        if (i + 1 >= n) return fmt::format("incomplete utf-8 byte sequence from index {}", i);
        if (p[i + 1] < low || p[i + 1] > high) return invalid(1);
        for (std::size_t k = 2; k < width; ++k) {
            if (i + k >= n) return fmt::format("incomplete utf-8 byte sequence from index {}", i);
            // k bytes were good before this one, so E2 82 41 is reported as 2 bytes.
            if (!continuation(p[i + k])) return invalid(k);
        }
        i += width;
    }
    return std::nullopt;
}

}  // namespace base
