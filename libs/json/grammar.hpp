// The byte-level grammar under the reader: private to the JSON library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "json/reader.hpp"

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

private:
    int skip_ws();
    template <bool Keep>
    bool scan_string(std::string_view& out);
    bool string_slow(std::size_t start, std::string_view& out, bool keep);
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
    bool array_at(Value& out, Tree& tree);
    bool object_at(Value& out, Tree& tree);
    void position(std::size_t at);

    Reader& r_;
};

// Inline: they run between every two elements or members.
inline bool Grammar::colon() {
    int c = peek_ws();
    if (c == ':') {
        ++r_.index_;
        return true;
    }
    return peek_error(c < 0 ? text::eof_object : text::expected_colon);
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

}  // namespace detail
}  // namespace json
