// A TOML (1.1) document as a tree of our own: every table keeps its keys in
// document order, every key and value the line and column where it stands and
// the bytes of the text it was read from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"

namespace torvane_toml {

struct Position {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// Offsets into the document's text, in bytes; the end is exclusive.
struct Range {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    friend bool operator==(Range, Range) = default;
};

struct Value;

struct Entry {
    std::string key;
    Position at;  // where the key stands
    Range key_range;
    std::vector<Value> value;  // exactly one element; a vector so Value may be incomplete here
    const Value& get() const { return value.front(); }
};

struct Value {
    enum class Kind : std::uint8_t { String, Integer, Float, Boolean, Date, Time, DateTime, Array, Table };
    Kind kind = Kind::Table;
    Position at;
    Range range;  // a string's quotes included; a header table's is its header
    std::string text;  // a string, or the written form of a date or time
    std::int64_t integer = 0;
    double number = 0;
    bool boolean = false;
    // An integer beyond the signed 64-bit range, kept only when the reader is
    // asked to keep such integers: `integer` is then 0 and `text` holds the
    // value in decimal. The narrowest of u64, i128 and u128 that holds it.
    enum class Wide : std::uint8_t { No, U64, I128, U128 };
    Wide wide = Wide::No;
    std::uint64_t unsigned_integer = 0;  // the value of a Wide::U64 integer
    // Also only when asked: an integer literal beyond 128 bits or a float one
    // beyond the double range, kept with `text` as written and no value, for
    // whoever reads it to refuse.
    bool overflowed = false;
    std::vector<Value> items;    // an array
    std::vector<Entry> entries;  // a table, in document order

    const Value* find(std::string_view key) const;
    // "string", "integer", "float", "boolean", "datetime", "array" or "table".
    std::string_view kind_name() const;
};

// Deepest nesting of arrays and tables that a document may have.
inline constexpr int max_depth = 64;

// A refused document: the reader's message and where it found the fault.
struct ParseError {
    std::string message;
    Position at;
    Range range;
};

// The document's top-level table (its range the empty one at offset 0). A
// number literal beyond 64 bits is refused as "integer number overflowed" or
// "floating-point number overflowed", at the literal; with `wide_integers`,
// an integer literal that fits 128 bits is kept as a wide integer instead,
// and a literal beyond that, or beyond the double range, as `overflowed`.
base::expected<Value, ParseError> parse_document(std::string_view text, bool wide_integers = false);

// The same, errors reading "line {line} column {column}: {message}".
base::Result<Value> parse(std::string_view text, bool wide_integers = false);

std::string positioned(Position at, std::string_view message);

}  // namespace torvane_toml
