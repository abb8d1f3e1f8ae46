// The byte-level grammar under the reader: private to the JSON library.
#pragma once

#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/reader.hpp"
#include "json/record.hpp"

namespace json {

namespace text {
inline constexpr std::string_view eof_list = "EOF while parsing a list";
inline constexpr std::string_view eof_object = "EOF while parsing an object";
inline constexpr std::string_view eof_string = "EOF while parsing a string";
inline constexpr std::string_view eof_value = "EOF while parsing a value";
inline constexpr std::string_view expected_colon = "expected `:`";
inline constexpr std::string_view expected_list_comma = "expected `,` or `]`";
inline constexpr std::string_view expected_object_comma = "expected `,` or `}`";
inline constexpr std::string_view expected_ident = "expected ident";
inline constexpr std::string_view expected_value = "expected value";
inline constexpr std::string_view key_must_be_string = "key must be a string";
inline constexpr std::string_view invalid_escape = "invalid escape";
inline constexpr std::string_view invalid_number = "invalid number";
inline constexpr std::string_view number_out_of_range = "number out of range";
inline constexpr std::string_view invalid_unicode = "invalid unicode code point";
inline constexpr std::string_view control_character =
    "control character (\\u0000-\\u001F) found while parsing a string";
inline constexpr std::string_view lone_surrogate = "lone leading surrogate in hex escape";
inline constexpr std::string_view end_of_hex_escape = "unexpected end of hex escape";
inline constexpr std::string_view trailing_comma = "trailing comma";
inline constexpr std::string_view trailing_characters = "trailing characters";
inline constexpr std::string_view recursion_limit = "recursion limit exceeded";
}  // namespace text

namespace detail {

// "unknown field `{key}`, expected ..." for a record that refuses unknown keys.
std::string unknown_field(const RecordInfo& info, std::string_view key);

// The cell of a name in a record's field index: its length and its first
// and last bytes, which tell most field names apart.
inline std::size_t name_slot(std::string_view name) {
    if (name.empty()) return 0;
    return (name.size() * 5 + static_cast<unsigned char>(name.front()) * 3 + static_cast<unsigned char>(name.back())) &
           (FieldIndex{}.cells.size() - 1);
}

// Whether the first and the last `sizeof(Word)` bytes of two runs of `n`
// agree (for runs of one to two words, that is every byte).
template <class Word>
inline bool same_ends(const char* a, const char* b, std::size_t n) {
    Word x0, y0, x1, y1;
    std::memcpy(&x0, a, sizeof(Word));
    std::memcpy(&y0, b, sizeof(Word));
    std::memcpy(&x1, a + n - sizeof(Word), sizeof(Word));
    std::memcpy(&y1, b + n - sizeof(Word), sizeof(Word));
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
}

// Equal bytes of two runs of `n`, without a call for most: names, and the
// runs of comma, name and colon that records and objects compare with
// earlier ones (mostly 16 to 32 bytes: a line break, an indentation, a name).
[[gnu::always_inline]] inline bool same_bytes(const char* a, const char* b, std::size_t n) {
    if (n > 16) {
#if defined(__SSE2__)
        if (n <= 32) {
            const auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
            const __m128i same = _mm_and_si128(_mm_cmpeq_epi8(load(a), load(b)),
                                               _mm_cmpeq_epi8(load(a + n - 16), load(b + n - 16)));
            return _mm_movemask_epi8(same) == 0xFFFF;
        }
#endif
        return std::memcmp(a, b, n) == 0;
    }
    if (n > 8) return same_ends<std::uint64_t>(a, b, n);
    if (n >= 4) return same_ends<std::uint32_t>(a, b, n);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The position of the field named `key`, or -1.
inline int find_field(const RecordInfo& info, std::string_view key) {
    const std::uint16_t slot = info.index.cells[name_slot(key)];
    if (slot == 0) return -1;
    if (slot != FieldIndex::several) {
        const std::string_view name = info.fields[slot - 1u].key;
        return name.size() == key.size() && same_bytes(name.data(), key.data(), key.size()) ? slot - 1 : -1;
    }
    for (std::size_t i = 0; i < info.fields.size(); ++i) {
        const std::string_view name = info.fields[i].key;
        if (name.size() == key.size() && same_bytes(name.data(), key.data(), key.size())) return static_cast<int>(i);
    }
    return -1;
}

// The most fields a record may have.
inline constexpr std::size_t max_fields = 256;

// The fields a record's members have given: one word for records of up to
// 64 fields (nearly all), the whole set otherwise.
class SeenFields {
public:
    explicit SeenFields(const RecordInfo& info) : info_(info), wide_(info.fields.size() > 64) {}
    // Whether field `i` was given before; it is given now.
    bool test_and_set(std::size_t i) {
        if (!wide_) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            const bool was = (word_ & bit) != 0;
            word_ |= bit;
            return was;
        }
        const bool was = all_[i];
        all_.set(i);
        return was;
    }
    // The first required field not given, or -1.
    int first_missing() const {
        if (!wide_) {
            const std::uint64_t missing = info_.index.required & ~word_;
            return missing ? __builtin_ctzll(missing) : -1;
        }
        for (std::size_t i = 0; i < info_.fields.size(); ++i)
            if (info_.fields[i].presence == Presence::Required && !all_[i]) return static_cast<int>(i);
        return -1;
    }

private:
    const RecordInfo& info_;
    bool wide_;
    std::uint64_t word_ = 0;
    std::bitset<max_fields> all_;
};

// A generic container read whole (reader.cpp).
struct Placed;

// The JSON grammar over a reader's state; a view, made on the spot.
class Grammar {
public:
    explicit Grammar(Reader& r) : r_(r) {}

    // ---- bytes
    int peek() const {
        return r_.index_ < r_.input_.size() ? static_cast<unsigned char>(r_.input_[r_.index_]) : -1;
    }
    // Skips space, tab, line feed and carriage return; then the next byte or -1.
    int peek_ws() {
        const std::size_t i = r_.index_, size = r_.input_.size();
        if (i < size) {
            auto c = static_cast<unsigned char>(r_.input_[i]);
            if (c > ' ') return c;
            // Indented text puts one space after each colon.
            if (c == ' ' && i + 1 < size) {
                auto next = static_cast<unsigned char>(r_.input_[i + 1]);
                if (next > ' ') {
                    r_.index_ = i + 1;
                    return next;
                }
            }
        }
        return skip_ws();
    }
    void eat() { ++r_.index_; }

    // ---- errors (each returns false)
    // Positioned at the last byte read.
    bool error(std::string_view message);
    // Positioned at the next byte, which counts as read.
    bool peek_error(std::string_view message);
    // Not positioned yet: the value reader that raised it positions it when it returns.
    bool custom(std::string message);
    // Positions an unpositioned error where reading now stands; returns false.
    bool fix();
    // Error-preserving cleanup: runs `step` (an end-of-container check that
    // may move the position) while keeping the error already held.
    template <class F>
    bool keep_error(F&& step) {
        DecodeError saved = std::move(r_.error_);
        bool positioned = r_.positioned_;
        step();
        r_.error_ = std::move(saved);
        r_.positioned_ = positioned;
        r_.failed_ = true;
        return false;
    }

    // ---- grammar
    // The rest of a literal after its first letter was eaten ("ull", "rue", "alse").
    bool ident(std::string_view rest);
    // A string whose opening quote was eaten; `out` views the input or the scratch
    // buffer and lives until the next string is read.
    bool string(std::string_view& out);
    // A number at its first byte ('-' or a digit).
    bool number(Number& out);
    // The same, with plain integers (most numbers) read without a call.
    bool number_inline(Number& out);
    // A plain integer at the reading position: an optional '-', a first
    // digit 1 to 9 and at most nineteen digits, which always fit in 64 bits.
    // It is handed to `made` as the full step would read it (a
    // `std::uint64_t`, a negative `std::int64_t`, or a `double` below the
    // signed range); false, with nothing read, for any other form.
    template <class Made>
    bool plain_integer(Made&& made);
    // At '[' or '{': takes one level of the nesting allowance and eats the bracket.
    bool enter();
    void leave() { ++r_.depth_; }
    // After a key: white space, then ':'.
    bool colon();
    // After the last element or member: the closing bracket (trailing comma
    // and trailing characters told apart).
    bool end_seq();
    bool end_map();
    // Between elements: 1 when an element follows (positioned at it), 0 at ']'.
    int next_element(bool& first);
    // Between members: 1 when a key follows (its opening quote eaten), 0 at '}'.
    int next_key(bool& first);
    // Skips one value of any kind and depth, checking its syntax.
    bool skip();
    // The invalid-type error for the value at the position, which is read as
    // far as it takes to describe it; positioned.
    bool invalid_type(std::string_view expected);
    // After the top-level value: only white space may follow.
    bool end();

    // A generic value of any kind.
    bool value(Value& out);

    // The members of a record's object form, its '{' eaten; the closing
    // brace is left to the caller.
    bool record_members(const RecordInfo& info, void* out);

private:
    // Scans its text inline.
    friend bool read_string(Reader& r, std::string_view expected, std::string& out);

    int skip_ws();
    template <bool Keep>
    bool scan_string(std::string_view& out);
    bool string_slow(std::size_t start, std::string_view& out, bool keep, bool high);
    bool escape(bool keep);
    bool unicode_escape(bool keep);
    bool hex4(std::uint16_t& out);
    bool skip_string();
    bool skip_number();
    bool number_tail(bool positive, std::uint64_t significand, std::size_t start, Number& out);
    bool float_from_text(std::size_t start, Number& out);
    struct Tree;
    bool value_at(Value& out, Tree& tree);
    bool scalar_at(Value& out, int c, Tree& tree);
    // At '[' and '{': where the container's elements were placed.
    Placed array_at(Tree& tree);
    Placed object_at(Tree& tree);
    struct ObjectRead;
    void position(std::size_t at);

    Reader& r_;
};

// Inline: they run at every container, or between every two elements or members.
inline bool Grammar::enter() {
    if (--r_.depth_ == 0) return peek_error(text::recursion_limit);
    ++r_.index_;
    return true;
}

inline bool Grammar::end_seq() {
    int c = peek_ws();
    if (c == ']') {
        ++r_.index_;
        return true;
    }
    if (c == ',') {
        ++r_.index_;
        return peek_error(peek_ws() == ']' ? text::trailing_comma : text::trailing_characters);
    }
    return peek_error(c < 0 ? text::eof_list : text::trailing_characters);
}

inline bool Grammar::end_map() {
    int c = peek_ws();
    if (c == '}') {
        ++r_.index_;
        return true;
    }
    if (c == ',') return peek_error(text::trailing_comma);
    return peek_error(c < 0 ? text::eof_object : text::trailing_characters);
}

inline bool Grammar::colon() {
    int c = peek_ws();
    if (c == ':') {
        ++r_.index_;
        return true;
    }
    return peek_error(c < 0 ? text::eof_object : text::expected_colon);
}

// The digits that start the eight bytes at `at`: their count (0 to 8), and
// their value in `value`, read without a branch per digit.
[[gnu::always_inline]] inline unsigned leading_digits(const char* at, std::uint64_t& value) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
    std::uint64_t bytes;
    std::memcpy(&bytes, at, 8);
    // Digits become 0 to 9; the first other byte gets its top bit set in
    // `other` (a byte below '0' borrows, one above '9' carries past 0x7F).
    const std::uint64_t digits = bytes - 0x3030303030303030u;
    const std::uint64_t other = ((digits + 0x7676767676767676u) | digits) & 0x8080808080808080u;
    const unsigned n = other ? static_cast<unsigned>(__builtin_ctzll(other)) / 8 : 8;
    if (n == 0) {
        value = 0;
        return 0;
    }
    // The digits to the top bytes, zeros before them; then pairs, fours, eights.
    std::uint64_t v = digits << (8 * (8 - n));
    v = ((v * 2561) >> 8) & 0x00FF00FF00FF00FFu;
    v = ((v * 6553601) >> 16) & 0x0000FFFF0000FFFFu;
    value = (v * 42949672960001u) >> 32;
    return n;
}

template <class Made>
[[gnu::always_inline]] inline bool Grammar::plain_integer(Made&& made) {
    static constexpr std::uint64_t powers_of_ten[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    const char* data = r_.input_.data();
    const std::size_t size = r_.input_.size();
    const bool negative = data[r_.index_] == '-';
    std::size_t i = r_.index_ + negative;
    if (i >= size || static_cast<unsigned char>(data[i] - '1') > 8) return false;
    const std::size_t unchecked_end = i + 19 < size ? i + 19 : size;
    std::uint64_t significand = 0;
    // Eight digits at a time while eight bytes lie within the limit.
    bool ended = false;
    while (!ended && i + 8 <= unchecked_end) {
        std::uint64_t chunk;
        const unsigned n = leading_digits(data + i, chunk);
        significand = significand * powers_of_ten[n] + chunk;
        i += n;
        ended = n < 8;
    }
    for (; !ended && i < unchecked_end && static_cast<unsigned char>(data[i] - '0') <= 9; ++i)
        significand = significand * 10 + static_cast<std::uint64_t>(data[i] - '0');
    const int after = i < size ? static_cast<unsigned char>(data[i]) : -1;
    if ((after >= '0' && after <= '9') || after == '.' || after == 'e' || after == 'E') return false;
    r_.index_ = i;
    if (!negative) made(significand);
    else if (const auto negated = static_cast<std::int64_t>(0 - significand); negated < 0) made(negated);
    else made(-static_cast<double>(significand));  // below the signed range, as the full step gives
    return true;
}

// Every other form (0, -0, longer, fractions, exponents, errors) is read by
// the full step from the start, so kinds and messages are its own.
inline bool Grammar::number_inline(Number& out) {
    const bool plain = plain_integer([&](auto v) {
        if constexpr (std::is_same_v<decltype(v), std::uint64_t>) {
            out.kind = Number::Kind::U64;
            out.u = v;
        } else if constexpr (std::is_same_v<decltype(v), std::int64_t>) {
            out.kind = Number::Kind::I64;
            out.i = v;
        } else {
            out.kind = Number::Kind::F64;
            out.f = v;
        }
    });
    return plain || number(out);
}

inline int Grammar::next_element(bool& first) {
    int c = peek_ws();
    if (c == ']') return 0;
    if (c == ',' && !first) {
        ++r_.index_;
        c = peek_ws();
    } else if (c >= 0) {
        if (!first) return (peek_error(text::expected_list_comma), -1);
        first = false;
    } else {
        return (peek_error(text::eof_list), -1);
    }
    if (c == ']') return (peek_error(text::trailing_comma), -1);
    if (c < 0) return (peek_error(text::eof_value), -1);
    return 1;
}

inline int Grammar::next_key(bool& first) {
    int c = peek_ws();
    if (c == '}') return 0;
    if (c == ',' && !first) {
        ++r_.index_;
        c = peek_ws();
    } else if (c >= 0) {
        if (!first) return (peek_error(text::expected_object_comma), -1);
        first = false;
    } else {
        return (peek_error(text::eof_object), -1);
    }
    if (c == '"') {
        ++r_.index_;
        return 1;
    }
    if (c == '}') return (peek_error(text::trailing_comma), -1);
    if (c < 0) return (peek_error(text::eof_value), -1);
    return (peek_error(text::key_must_be_string), -1);
}

// Drops the member layouts this thread kept from the records it read, so the
// next read starts as on a thread that has read nothing (for checks that
// compare the two).
void forget_member_layouts();

}  // namespace detail
}  // namespace json
