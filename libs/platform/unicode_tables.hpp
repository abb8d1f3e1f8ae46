// The generated character tables behind platform/unicode.hpp; private to the platform.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::unicode::tables {

// Flag bits of a record.
inline constexpr std::uint8_t white_space = 1;
inline constexpr std::uint8_t alphabetic = 2;
inline constexpr std::uint8_t cased = 4;
inline constexpr std::uint8_t case_ignorable = 8;
inline constexpr unsigned number_shift = 4;  // two bits: none, Nd, Nl, No

struct Record {
    std::int32_t lower;        // simple mapping, as a difference to the code point
    std::int32_t upper;
    std::uint16_t full_lower;  // a multi-character mapping's sequence number, 0 for none
    std::uint16_t full_upper;
    std::uint8_t flags;
};

// Values above U+10FFFF read as U+FFFD.
const Record& record_of(char32_t c) noexcept;
std::u32string_view sequence(unsigned number) noexcept;

}  // namespace platform::unicode::tables
