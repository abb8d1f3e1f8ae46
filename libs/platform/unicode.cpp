/*
 * Classifies code points and changes the case of, trims and splits UTF-8 text, using per-character
 * records from the generated tables. Text is read one code point at a time from either end, and
 * malformed bytes count as U+FFFD in both directions. Case mapping copies ASCII runs on a fast
 * path and looks up a record for the rest. Trimming and splitting return views into the caller's
 * text, which has to outlive them.
 */
#include "platform/unicode.hpp"

#include <cstdint>
#include <cstring>

#include "platform/unicode_tables.hpp"
#include "platform/utf8.hpp"

namespace platform::unicode {
namespace {

using tables::record_of;

// The capital has two small forms: U+03C2 at the end of a word and U+03C3 elsewhere. The tables
// hold one mapping per character, so map_case makes this choice itself.
constexpr char32_t capital_sigma = 0x03A3;
constexpr char32_t small_sigma = 0x03C3;
constexpr char32_t final_small_sigma = 0x03C2;

// The callers check the range first, since a value above U+10FFFF would be answered with the flags
// of U+FFFD.
bool has(char32_t c, std::uint8_t flag) { return (record_of(c).flags & flag) != 0; }

// The number of ASCII bytes at the front of `text`, eight at a time where it can.
std::size_t ascii_run(std::string_view text) {
    std::size_t i = 0;
    while (text.size() - i >= 8) {
        std::uint64_t word;
        // memcpy reads the word at any alignment. Byte order does not matter, as the mask tests
        // the top bit of each byte alike.
        std::memcpy(&word, text.data() + i, 8);
        // One of these eight bytes is not ASCII; the byte loop below finds which.
        if (word & 0x8080808080808080ULL) break;
        i += 8;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

// Appends the ASCII run with A-Z moved by `shift` letters' case: lowering adds 32, raising subtracts it.
void append_ascii(std::string& out, std::string_view run, char first, int shift) {
    const std::size_t old = out.size();
    out.resize(old + run.size());
    char* to = out.data() + old;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const char ch = run[i];
        // One unsigned comparison tests both ends of the range. With first = 'A', 'Z' gives 25 and
        // '[' gives 26, while '@' wraps round to 255.
        const bool letter = static_cast<unsigned char>(ch - first) < 26;
        to[i] = static_cast<char>(ch + (letter ? shift : 0));
    }
}

// The code point that ends at byte `end`, moving `end` to its start. A byte that is not
// part of a valid sequence stands alone as U+FFFD, as it does when reading forward.
char32_t code_point_before(std::string_view text, std::size_t& end) {
    // Needs end > 0. Steps back over at most three continuation bytes, as a UTF-8 sequence has no
    // more than four bytes.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::string_view piece = text.substr(start, end - start);
    const char32_t c = take_code_point(piece);
    // Decoding must use up the whole piece. For "a" followed by a stray 0x80 it stops after "a",
    // so the last byte alone becomes U+FFFD and "a" is left for the next call.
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
    // Also the case at the start of the text, so a Σ standing alone takes the ordinary small form.
    if (!cased_before) return false;
    std::string_view after = text.substr(end);
    while (!after.empty()) {
        const char32_t c = take_code_point(after);
        if (!is_case_ignorable(c)) return !is_cased(c);
    }
    return true;
}

void append_points(std::string& out, std::u32string_view points) {
    for (const char32_t c : points) append_utf8(out, c);
}

// Lowers or raises a whole text. The result may differ from the input in length: raising "ß" gives
// "SS".
template <bool lower>
std::string map_case(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (const std::size_t run = ascii_run(text.substr(pos)); run > 0) {
            append_ascii(out, text.substr(pos, run), lower ? 'A' : 'a', lower ? 32 : -32);
            pos += run;
            continue;
        }
        std::string_view rest = text.substr(pos);
        const char32_t c = take_code_point(rest);
        const std::size_t end = text.size() - rest.size();
        const auto& record = record_of(c);
        if (lower && c == capital_sigma) {
            // Gets the whole text, not the rest, because the letters before pos decide as much as
            // those after it.
            append_utf8(out, ends_word(text, pos, end) ? final_small_sigma : small_sigma);
        } else if (const unsigned full = lower ? record.full_lower : record.full_upper; full != 0) {
            append_points(out, tables::sequence(full));
        } else {
            // The differences are signed: raising U+00E9 adds -32 and gives U+00C9.
            append_utf8(out, static_cast<char32_t>(static_cast<std::int32_t>(c) + (lower ? record.lower : record.upper)));
        }
        pos = end;
    }
    return out;
}

}  // namespace

bool is_whitespace(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return c <= 0x10FFFF && has(c, tables::white_space);
}

bool is_alphabetic(char32_t c) { return c <= 0x10FFFF && has(c, tables::alphabetic); }

Number number_kind(char32_t c) {
    if (c > 0x10FFFF) return Number::none;
    // The two bits are cast as they are, so the order of the Number values has to match the order
    // none, Nd, Nl, No in the tables.
    return static_cast<Number>((record_of(c).flags >> tables::number_shift) & 3);
}

bool is_numeric(char32_t c) { return number_kind(c) != Number::none; }
bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || is_numeric(c); }
bool is_cased(char32_t c) { return c <= 0x10FFFF && has(c, tables::cased); }
bool is_case_ignorable(char32_t c) { return c <= 0x10FFFF && has(c, tables::case_ignorable); }

char32_t simple_lower(char32_t c) {
    // Returned unchanged, as the record for such a value belongs to another character.
    if (c > 0x10FFFF) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + record_of(c).lower);
}

char32_t simple_upper(char32_t c) {
    if (c > 0x10FFFF) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + record_of(c).upper);
}

std::string to_lower(std::string_view text) { return map_case<true>(text); }
std::string to_upper(std::string_view text) { return map_case<false>(text); }

std::string_view trim_start(std::string_view text) {
    while (!text.empty()) {
        // Decoding moves the view along, so a copy is used; text advances only past a character
        // known to be white space.
        std::string_view rest = text;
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
            // Skips the empty piece between neighbouring spaces: " a  b " gives just "a" and "b".
            if (pos > start) pieces.push_back(text.substr(start, pos - start));
            start = next;
        }
        pos = next;
    }
    // A last word with no space behind it is still open here.
    if (pos > start) pieces.push_back(text.substr(start, pos - start));
    return pieces;
}

}  // namespace platform::unicode
