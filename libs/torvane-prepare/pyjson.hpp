// The preparer's JSON: read and written exactly as Python's json module does,
// so that files exchanged with the game's own tools, and the digests taken of
// them, come out byte for byte the same. Object keys stay in file order,
// integers keep their digits however long, floats print as Python's repr,
// every non-ASCII character is escaped on output.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.hpp"

namespace torvane_prepare::pyjson {

class Value;
struct Entry;

using Array = std::vector<Value>;

// An integer as the digits it was written with: "-"? then "0" or a digit
// 1-9 and more digits. Never turned into a machine number unless asked.
struct Int {
    std::string text;
    bool operator==(const Int&) const = default;
};

// Entries in the order their keys were first inserted; keys are unique.
class Object {
public:
    Object() = default;
    explicit Object(std::vector<Entry> entries);

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }
    bool empty() const;
    std::size_t size() const;

    // The value of `key`, compared byte for byte; null when absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // A present key keeps its place and takes the new value; a new one goes last.
    void insert(std::string_view key, Value value);

private:
    std::vector<Entry> entries_;
};

class Value {
public:
    enum class Kind { Null, Bool, Int, Float, Str, Array, Object };

    // Defined below Entry: building the variant needs every alternative whole.
    Value();
    Value(std::nullptr_t);
    Value(bool b);
    Value(Int i);
    Value(double d);
    Value(std::string s);
    Value(const char* s);
    Value(std::string_view s);
    Value(Array a);
    Value(Object o);

    // An integer from a machine number (its decimal text).
    static Value integer(std::int64_t n);
    static Value integer(std::uint64_t n);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_null() const { return kind() == Kind::Null; }

    const bool* as_bool() const { return std::get_if<bool>(&data_); }
    const Int* as_int() const { return std::get_if<Int>(&data_); }
    const double* as_float() const { return std::get_if<double>(&data_); }
    const std::string* as_str() const { return std::get_if<std::string>(&data_); }
    const Array* as_array() const { return std::get_if<Array>(&data_); }
    Array* as_array() { return std::get_if<Array>(&data_); }
    const Object* as_object() const { return std::get_if<Object>(&data_); }
    Object* as_object() { return std::get_if<Object>(&data_); }

    // An Int's text as a signed 64-bit number: none for any other kind (a
    // Float included), and for a text that does not fit.
    std::optional<std::int64_t> as_i64() const;

    // For an Object, the value of `key` (byte for byte); null otherwise.
    const Value* get(std::string_view key) const;
    Value* get(std::string_view key);
    // For an Object, `Object::insert`; on any other kind the value is dropped.
    void insert(std::string_view key, Value value);

    // Python's equality of the values it would have read: objects compare as
    // unordered sets of members, an Int equals a Float of the same whole
    // value, NaN equals nothing.
    bool eq(const Value& other) const;

private:
    std::variant<std::monostate, bool, Int, double, std::string, Array, Object> data_;
};

struct Entry {
    std::string key;
    Value value;
};

inline bool Object::empty() const { return entries_.empty(); }
inline std::size_t Object::size() const { return entries_.size(); }

inline Value::Value() = default;
inline Value::Value(std::nullptr_t) {}
inline Value::Value(bool b) : data_(b) {}
inline Value::Value(Int i) : data_(std::move(i)) {}
inline Value::Value(double d) : data_(d) {}
inline Value::Value(std::string s) : data_(std::move(s)) {}
inline Value::Value(const char* s) : data_(std::string(s)) {}
inline Value::Value(std::string_view s) : data_(std::string(s)) {}
inline Value::Value(Array a) : data_(std::move(a)) {}
inline Value::Value(Object o) : data_(std::move(o)) {}

// The text down `keys`, each a member of the value before it; null where one
// is missing or the last is no text.
const std::string* text_at(const Value& value, std::initializer_list<std::string_view> keys);

// ---- Writing ----

struct Options {
    std::optional<std::size_t> indent;
    std::string_view item_separator;
    std::string_view key_separator;
};

// json.dumps(indent=2), its defaults, and separators="," ":" without spaces.
inline constexpr Options PRETTY{2, ",", ": "};
inline constexpr Options SPACED{std::nullopt, ", ", ": "};
inline constexpr Options COMPACT{std::nullopt, ",", ":"};

// Appends the value's text at nesting `depth` (which only sets the indentation).
void dump_value(std::string& out, const Value& value, const Options& options, std::size_t depth = 0);
// The value's text, without a final line feed.
std::string dumps(const Value& value, const Options& options);

// Python's repr of a float: the shortest digits that read back the same.
std::string float_repr(double value);
// A quoted string with Python's ensure_ascii escaping.
void write_str(std::string& out, std::string_view text);

// ---- Reading ----

// Containers nested deeper than this are refused rather than followed down.
inline constexpr std::size_t max_depth = 512;

// One whole document of UTF-8 text, white space around it allowed. A failure
// reads "{message} at byte {offset}", the message as Python's json module
// gives it (a lone surrogate escape and nesting past `max_depth` are refused
// with messages of their own).
base::Result<Value> parse_document(std::string_view text);

}  // namespace torvane_prepare::pyjson
