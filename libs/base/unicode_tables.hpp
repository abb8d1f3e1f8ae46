// The generated character tables behind platform/unicode.hpp; private to the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace base::unicode::tables {

// Flag bits of a record.
inline constexpr std::uint16_t white_space = 1;
inline constexpr std::uint16_t alphabetic = 2;
inline constexpr std::uint16_t cased = 4;
inline constexpr std::uint16_t case_ignorable = 8;
inline constexpr unsigned number_shift = 4;  // two bits: none, Nd, Nl, No
inline constexpr std::uint16_t mark = 64;     // general category Mn, Mc or Me
inline constexpr std::uint16_t xid_start = 128;
inline constexpr std::uint16_t xid_continue = 256;

struct Record {
    std::int32_t lower;        // simple mapping, as a difference to the code point
    std::int32_t upper;
    std::uint16_t full_lower;  // a multi-character mapping's sequence number, 0 for none
    std::uint16_t full_upper;
    std::uint16_t flags;
};

// Code point >> block_shift picks a block in block_index; the block's entries in
// `blocks` are record numbers. The generator uses the same shift.
inline constexpr unsigned block_shift = 7;
extern const Record records[];
extern const std::uint16_t block_index[];
extern const std::uint16_t blocks[];
// Sequence n is sequence_points[sequence_starts[n]] up to sequence_starts[n + 1].
extern const std::uint16_t sequence_starts[];
extern const char32_t sequence_points[];

// A character that is a base character and marks, with that base (é, e), by code point.
struct MarkBase {
    char32_t point;
    char32_t base;
};
extern const MarkBase mark_bases[];
extern const std::size_t mark_base_count;

// `c` must be at most U+10FFFF.
inline const Record& record_of(char32_t c) noexcept {
    constexpr char32_t mask = (char32_t{1} << block_shift) - 1;
    return records[blocks[(char32_t{block_index[c >> block_shift]} << block_shift) | (c & mask)]];
}

inline std::u32string_view sequence(unsigned number) noexcept {
    return {sequence_points + sequence_starts[number], sequence_points + sequence_starts[number + 1]};
}

}  // namespace base::unicode::tables
