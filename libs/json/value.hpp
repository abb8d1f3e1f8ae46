// The generic JSON value, and the texts that describe values in messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace json {

class Value;
using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;
// Members in document order; one member per name.
using Object = std::vector<Member>;

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, U64, I64, F64, String, Array, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(std::uint64_t n) : data_(n) {}
    // A negative integer is kept signed, any other as unsigned, as the reader does.
    Value(std::int64_t n) { if (n < 0) data_ = n; else data_ = static_cast<std::uint64_t>(n); }
    Value(int n) : Value(static_cast<std::int64_t>(n)) {}
    Value(unsigned n) : data_(static_cast<std::uint64_t>(n)) {}
    Value(double f) : data_(f) {}
    // A 32-bit float is widened to 64 bits, so it writes as the wider number.
    Value(float f) : data_(static_cast<double>(f)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(json::Array a) : data_(std::move(a)) {}
    Value(json::Object o) : data_(std::move(o)) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_bool() const { return kind() == Kind::Bool; }
    bool is_number() const { auto k = kind(); return k == Kind::U64 || k == Kind::I64 || k == Kind::F64; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    const bool* as_bool() const { return std::get_if<bool>(&data_); }
    const std::uint64_t* as_u64() const { return std::get_if<std::uint64_t>(&data_); }
    const std::int64_t* as_i64() const { return std::get_if<std::int64_t>(&data_); }
    const double* as_f64() const { return std::get_if<double>(&data_); }
    const std::string* as_string() const { return std::get_if<std::string>(&data_); }
    std::string* as_string() { return std::get_if<std::string>(&data_); }
    const json::Array* as_array() const { return std::get_if<json::Array>(&data_); }
    json::Array* as_array() { return std::get_if<json::Array>(&data_); }
    const json::Object* as_object() const { return std::get_if<json::Object>(&data_); }
    json::Object* as_object() { return std::get_if<json::Object>(&data_); }

    // Turn this value into an empty container or text and hand it out, so
    // readers build values in place.
    json::Array& emplace_array() { return data_.emplace<json::Array>(); }
    json::Object& emplace_object() { return data_.emplace<json::Object>(); }
    std::string& emplace_string() { return data_.emplace<std::string>(); }
    std::string& emplace_string(std::string_view text) { return data_.emplace<std::string>(text); }

    // The member of an object by name; null for a missing member or a non-object.
    const Value* find(std::string_view name) const;
    Value* find(std::string_view name);
    // Sets a member of an object (turning null into an object): a new name is
    // appended, a known one keeps its place and takes the new value.
    void set(std::string name, Value value);

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, json::Array,
                 json::Object>
        data_;
};

// The description of a value met where something else was expected:
// "null", "boolean `true`", "integer `5`", "floating point `1.5`",
// "string \"x\"", "sequence", "map".
std::string found_text(const Value& value);
// "string \"...\"" with the text's escapes, as the messages show strings.
std::string found_string(std::string_view text);
// The shortest text that reads back as the same number; a whole number keeps
// ".0" and very large or small magnitudes take an exponent (1000.0, 1e300).
std::string format_f64(double value);
std::string format_f32(float value);
// {names} of the messages: `a`; `a` or `b`; one of `a`, `b`, `c`.
std::string name_list(std::span<const std::string_view> names);

}  // namespace json
