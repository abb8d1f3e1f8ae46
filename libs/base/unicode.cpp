/*
 * Case mapping, classification, mark folding and trimming all decode UTF-8 one code point at a
 * time and look each up in the generated tables. `map_case` does the case work: runs of ASCII go
 * through a fast loop, and everything else through the records, with capital sigma decided by its
 * neighbours. Its output goes through `Writer`, which needs room reserved before each write.
 * Trimming and splitting return views into the caller's text, so that text must outlive them.
 */
#include "base/unicode.hpp"
#include "base/marks.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/unicode_tables.hpp"
#include "base/utf8.hpp"

namespace base::unicode {
namespace {

using tables::record_of;

constexpr char32_t capital_sigma = 0x03A3;
constexpr char32_t small_sigma = 0x03C3;
constexpr char32_t final_small_sigma = 0x03C2;

// Callers limit `c` to 0x10FFFF, the last code point, before asking.
bool has(char32_t c, std::uint16_t flag) { return (record_of(c).flags & flag) != 0; }

// The code point that ends at byte `end`, moving `end` to its start. A byte that is not
// part of a valid sequence stands alone as U+FFFD, as it does when reading forward.
char32_t code_point_before(std::string_view text, std::size_t& end) {
    // `end` must be above 0. The loop steps back over at most three continuation bytes to a
    // possible lead byte.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::string_view piece = text.substr(start, end - start);
    const char32_t c = take_code_point(piece);
    // Bytes left over mean the sequence starting at `start` stops short of `end`, so the last byte
    // belongs to none. For 'a' followed by a lone 0xA9, decoding from 'a' leaves that byte over;
    // it alone is consumed as U+FFFD.
    if (!piece.empty()) {
        end -= 1;
        return 0xFFFD;
    }
    end = start;
    return c;
}

// Σ ends a word when a cased letter comes before it and none after it, case-ignorable
// characters (apostrophes, combining marks) skipped on both sides.
bool ends_word(std::string_view text, std::size_t start, std::size_t end) {
    bool cased_before = false;
    while (start > 0) {
        const char32_t c = code_point_before(text, start);
        if (is_case_ignorable(c)) continue;
        cased_before = is_cased(c);
        break;
    }
    // Nothing cased before, as for a Σ standing alone, gives the ordinary σ.
    if (!cased_before) return false;
    std::string_view after = text.substr(end);
    while (!after.empty()) {
        const char32_t c = take_code_point(after);
        if (!is_case_ignorable(c)) return !is_cased(c);
    }
    // Only ignorable characters, or nothing, up to the end of the text: the word ends here.
    return true;
}

// The mapped text, written through a pointer: growing a string a byte at a time costs
// more than the mapping itself.
class Writer {
public:
    explicit Writer(std::size_t size) : out_(size + slack, '\0'), at_(out_.data()) {}

    // Room for `n` more bytes.
    void reserve(std::size_t n) {
        // Resizing may move the buffer, so the position is kept as an offset and `at_` is rebuilt
        // from it.
        const auto used = static_cast<std::size_t>(at_ - out_.data());
        if (out_.size() - used >= n) return;
        out_.resize(std::max(out_.size() * 2, used + n + slack));
        at_ = out_.data() + used;
    }
    // One code point, after reserve(4).
    void put(char32_t c) {
        if (c < 0x80) {
            *at_++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *at_++ = static_cast<char>(0xC0 | (c >> 6));
            *at_++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *at_++ = static_cast<char>(0xE0 | (c >> 12));
            *at_++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *at_++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *at_++ = static_cast<char>(0xF0 | (c >> 18));
            *at_++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *at_++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *at_++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    char* at() { return at_; }
    void advance(std::size_t n) { at_ += n; }
    std::string finish() && {
        // Cuts off the unused room; the buffer is always longer than what was written.
        out_.resize(static_cast<std::size_t>(at_ - out_.data()));
        return std::move(out_);
    }

private:
    // The longest mapping of one code point: three code points of up to four bytes.
    static constexpr std::size_t slack = 16;
    std::string out_;
    // Just past the last byte written, inside `out_`'s buffer. A copied or moved `Writer` could be
    // left pointing into the wrong buffer.
    char* at_;
};

// The number of ASCII bytes from `pos` on, eight at a time where it can.
std::size_t ascii_run(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (text.size() - end >= 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, since `text` may start at any alignment.
        std::memcpy(&word, text.data() + end, 8);
        // The mask holds the top bit of each of the eight bytes; one set bit means a byte beyond
        // ASCII, and the loop below finds where.
        if (word & 0x8080808080808080ULL) break;
        end += 8;
    }
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    return end - pos;
}

// Copies the ASCII bytes from `pos` on with their letters' case changed; returns the new
// position. A plain loop over the run, which the compiler turns into vector code.
template <bool lower>
std::size_t map_ascii(std::string_view text, std::size_t pos, Writer& out) {
    constexpr char first = lower ? 'A' : 'a';
    const std::size_t run = ascii_run(text, pos);
    out.reserve(run);
    const char* from = text.data() + pos;
    // Taken after `reserve`, which may move the buffer.
    char* to = out.at();
    for (std::size_t i = 0; i < run; ++i) {
        const char c = from[i];
        // The cast wraps anything below `first` to a large number, so one comparison tests both
        // ends of the alphabet: with 'A', '@' gives 255 and 'Z' gives 25. Flipping 0x20 then
        // changes the case, 0x41 to 0x61.
        to[i] = static_cast<unsigned char>(c - first) < 26 ? static_cast<char>(c ^ 0x20) : c;
    }
    out.advance(run);
    return pos + run;
}

// One code point from `text` at `pos`, moving `pos` past it; two-byte letters (Latin,
// Greek, Cyrillic) are decoded here, the rest by the general reader.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms. A pair with a
    // bad second byte falls through to the general reader.
    if (lead >= 0xC2 && lead < 0xE0 && pos + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[pos + 1]);
        if ((next & 0xC0) == 0x80) {
            pos += 2;
            // For é, bytes C3 A9: 3 << 6 is 192, plus 0x29 (41) makes 233, U+00E9.
            return (char32_t{lead} & 0x1F) << 6 | (next & 0x3F);
        }
    }
    std::string_view rest = text.substr(pos);
    const char32_t c = take_code_point(rest);
    pos = text.size() - rest.size();
    return c;
}

template <bool lower>
std::string map_case(std::string_view text) {
    Writer out(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            pos = map_ascii<lower>(text, pos, out);
            continue;
        }
        // Kept because `ends_word` needs both edges of the letter in the source text.
        const std::size_t start = pos;
        const char32_t c = next_code_point(text, pos);
        const auto& record = record_of(c);
        // Enough for the longest mapping, three code points of four bytes; `put` itself checks
        // nothing.
        out.reserve(12);
        // Only lower-casing Σ depends on its surroundings, so no per-character record can answer
        // it.
        if (lower && c == capital_sigma) {
            out.put(ends_word(text, start, pos) ? final_small_sigma : small_sigma);
        } else if (const unsigned full = lower ? record.full_lower : record.full_upper; full != 0) {
            for (const char32_t mapped : tables::sequence(full)) out.put(mapped);
        } else {
            // Records hold signed distances rather than targets, so 0 leaves the character as it
            // is.
            out.put(static_cast<char32_t>(static_cast<std::int32_t>(c) + (lower ? record.lower : record.upper)));
        }
    }
    return std::move(out).finish();
}

}  // namespace

bool is_whitespace(char32_t c) {
    // ASCII is answered without a table lookup; the range covers tab to carriage return, 0x09 to
    // 0x0D.
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return c <= 0x10FFFF && has(c, tables::white_space);
}

bool is_alphabetic(char32_t c) { return c <= 0x10FFFF && has(c, tables::alphabetic); }

Number number_kind(char32_t c) {
    if (c > 0x10FFFF) return Number::none;
    // The kind is a two-bit field among the flags, its values matching those of `Number`.
    return static_cast<Number>((record_of(c).flags >> tables::number_shift) & 3);
}

bool is_numeric(char32_t c) { return number_kind(c) != Number::none; }
bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || is_numeric(c); }
bool is_cased(char32_t c) { return c <= 0x10FFFF && has(c, tables::cased); }
bool is_case_ignorable(char32_t c) { return c <= 0x10FFFF && has(c, tables::case_ignorable); }
bool is_xid_start(char32_t c) { return c <= 0x10FFFF && has(c, tables::xid_start); }
bool is_xid_continue(char32_t c) { return c <= 0x10FFFF && has(c, tables::xid_continue); }

// One code point in, one out: unlike `to_lower`, it ignores context and longer mappings, so Σ
// gives σ (0x3A3 + 0x20 = 0x3C3) even at the end of a word.
char32_t simple_lower(char32_t c) {
    if (c > 0x10FFFF) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + record_of(c).lower);
}

char32_t simple_upper(char32_t c) {
    if (c > 0x10FFFF) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + record_of(c).upper);
}

bool is_mark(char32_t c) { return c <= 0x10FFFF && has(c, tables::mark); }

std::string fold_marks(std::string_view text) {
    const std::span<const tables::MarkBase> bases(tables::mark_bases, tables::mark_base_count);
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const char32_t c = take_code_point(text);
        // Dropping marks first handles accents written separately: e followed by U+0301 leaves e.
        // Letters with the accent built in are replaced through the table below.
        if (is_mark(c)) continue;
        // The binary search relies on `mark_bases` being sorted by `point`.
        const auto found = std::lower_bound(bases.begin(), bases.end(), c,
                                            [](const tables::MarkBase& entry, char32_t point) { return entry.point < point; });
        append_utf8(out, found != bases.end() && found->point == c ? found->base : c);
    }
    return out;
}

std::string to_lower(std::string_view text) { return map_case<true>(text); }
std::string to_upper(std::string_view text) { return map_case<false>(text); }

std::string to_upper_initial(std::string_view text) {
    std::string out;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::string_view from = rest;
        const char32_t c = take_code_point(rest);
        const std::string_view one = from.substr(0, from.size() - rest.size());
        // Georgian Mkhedruli letters have capitals for all-capitals text but keep their own form
        // as an initial, so they bypass the upper-case mapping.
        const bool mkhedruli = (c >= 0x10D0 && c <= 0x10FA) || (c >= 0x10FD && c <= 0x10FF);
        out += mkhedruli ? std::string(one) : map_case<false>(one);
    }
    return out;
}

std::string_view trim_start(std::string_view text) {
    while (!text.empty()) {
        std::string_view rest = text;
        // Decodes from a copy, so the first character that is not white space stays in `text`.
        if (!is_whitespace(take_code_point(rest))) break;
        text = rest;
    }
    return text;
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.size();
        if (!is_whitespace(code_point_before(text, end))) break;
        text = text.substr(0, end);
    }
    return text;
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

std::vector<std::string_view> split_whitespace(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string_view rest = text.substr(pos);
        const bool space = is_whitespace(take_code_point(rest));
        const std::size_t next = text.size() - rest.size();
        if (space) {
            // `start` is where the current piece began. In " a  b" the second of the two middle
            // spaces finds `pos` equal to `start` (both 3), so no empty piece is added.
            if (pos > start) pieces.push_back(text.substr(start, pos - start));
            start = next;
        }
        pos = next;
    }
    // A last piece with no white space after it is still pending here.
    if (pos > start) pieces.push_back(text.substr(start, pos - start));
    return pieces;
}

}  // namespace base::unicode
