// A TOML document as a tree of our own: every table keeps its keys in
// document order, every key and value the line and column where it stands.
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

struct Value;

struct Entry {
    std::string key;
    Position at;  // where the key stands
    std::vector<Value> value;  // exactly one element; a vector so Value may be incomplete here
    const Value& get() const { return value.front(); }
};

struct Value {
    enum class Kind : std::uint8_t { String, Integer, Float, Boolean, Date, Time, DateTime, Array, Table };
    Kind kind = Kind::Table;
    Position at;
    std::string text;  // a string, or the written form of a date or time
    std::int64_t integer = 0;
    double number = 0;
    bool boolean = false;
    std::vector<Value> items;    // an array
    std::vector<Entry> entries;  // a table, in document order

    const Value* find(std::string_view key) const;
    // "string", "integer", "float", "boolean", "datetime", "array" or "table".
    std::string_view kind_name() const;
};

// Deepest nesting of arrays and tables that a document may have.
inline constexpr int max_depth = 64;

// The document's top-level table. Errors read "line {line} column {column}: {message}".
base::Result<Value> parse(std::string_view text);

std::string positioned(Position at, std::string_view message);

}  // namespace torvane_toml
