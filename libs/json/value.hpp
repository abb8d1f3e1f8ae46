// The generic JSON value, and the texts that describe values in messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <new>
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

    Value() noexcept {}
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : kind_(Kind::Bool) { bool_ = b; }
    Value(std::uint64_t n) noexcept : kind_(Kind::U64) { u64_ = n; }
    // A negative integer is kept signed, any other as unsigned, as the reader does.
    Value(std::int64_t n) noexcept {
        if (n < 0) {
            kind_ = Kind::I64;
            i64_ = n;
        } else {
            kind_ = Kind::U64;
            u64_ = static_cast<std::uint64_t>(n);
        }
    }
    Value(int n) noexcept : Value(static_cast<std::int64_t>(n)) {}
    Value(unsigned n) noexcept : Value(static_cast<std::uint64_t>(n)) {}
    Value(double f) noexcept : kind_(Kind::F64) { f64_ = f; }
    // A 32-bit float is widened to 64 bits, so it writes as the wider number.
    Value(float f) noexcept : Value(static_cast<double>(f)) {}
    Value(std::string s) noexcept : kind_(Kind::String) { new (&string_) std::string(std::move(s)); }
    Value(std::string_view s) : kind_(Kind::String) { new (&string_) std::string(s); }
    Value(const char* s) : kind_(Kind::String) { new (&string_) std::string(s); }
    Value(json::Array a) noexcept : kind_(Kind::Array) { new (&array_) json::Array(std::move(a)); }
    Value(json::Object o) noexcept : kind_(Kind::Object) { new (&object_) json::Object(std::move(o)); }

    Value(const Value& other);
    Value(Value&& other) noexcept : kind_(other.kind_) { take(std::move(other)); }
    Value& operator=(const Value& other);
    // `other` may live inside this value (a value taking one of its members),
    // so it is moved out before this one is emptied.
    Value& operator=(Value&& other) noexcept {
        if (this == &other) return *this;
        if (kind_ < Kind::String) {
            kind_ = other.kind_;
            take(std::move(other));
            return *this;
        }
        Value taken(std::move(other));
        reset();
        kind_ = taken.kind_;
        take(std::move(taken));
        return *this;
    }
    // Scalars need nothing; the check stays inline so that freeing a large
    // tree costs a compare per scalar, not a call.
    ~Value() { reset(); }

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_bool() const { return kind_ == Kind::Bool; }
    bool is_number() const { return kind_ == Kind::U64 || kind_ == Kind::I64 || kind_ == Kind::F64; }
    bool is_string() const { return kind_ == Kind::String; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_object() const { return kind_ == Kind::Object; }

    const bool* as_bool() const { return kind_ == Kind::Bool ? &bool_ : nullptr; }
    const std::uint64_t* as_u64() const { return kind_ == Kind::U64 ? &u64_ : nullptr; }
    const std::int64_t* as_i64() const { return kind_ == Kind::I64 ? &i64_ : nullptr; }
    const double* as_f64() const { return kind_ == Kind::F64 ? &f64_ : nullptr; }
    const std::string* as_string() const { return kind_ == Kind::String ? &string_ : nullptr; }
    std::string* as_string() { return kind_ == Kind::String ? &string_ : nullptr; }
    const json::Array* as_array() const { return kind_ == Kind::Array ? &array_ : nullptr; }
    json::Array* as_array() { return kind_ == Kind::Array ? &array_ : nullptr; }
    const json::Object* as_object() const { return kind_ == Kind::Object ? &object_ : nullptr; }
    json::Object* as_object() { return kind_ == Kind::Object ? &object_ : nullptr; }

    // Turn this value into an empty container or text and hand it out, so
    // readers build values in place.
    json::Array& emplace_array() {
        reset();
        new (&array_) json::Array();
        kind_ = Kind::Array;
        return array_;
    }
    json::Object& emplace_object() {
        reset();
        new (&object_) json::Object();
        kind_ = Kind::Object;
        return object_;
    }
    std::string& emplace_string() { return emplace_string(std::string_view()); }
    // `text` may view this value's own text.
    std::string& emplace_string(std::string_view text) {
        if (kind_ < Kind::String) {
            new (&string_) std::string(text);
            kind_ = Kind::String;
            return string_;
        }
        std::string made(text);
        reset();
        new (&string_) std::string(std::move(made));
        kind_ = Kind::String;
        return string_;
    }

    // The member of an object by name; null for a missing member or a non-object.
    const Value* find(std::string_view name) const;
    Value* find(std::string_view name);
    // Sets a member of an object (turning null into an object): a new name is
    // appended, a known one keeps its place and takes the new value.
    void set(std::string name, Value value);

    friend bool operator==(const Value& a, const Value& b);

private:
    void reset() noexcept {
        if (kind_ >= Kind::String) destroy();
        kind_ = Kind::Null;
    }
    void destroy() noexcept;
    // Moves `other`'s content in (kind_ already set); `other` keeps its kind
    // with an emptied text or container, as a moved-from member does.
    [[gnu::always_inline]] void take(Value&& other) noexcept {
        switch (kind_) {
            case Kind::String: new (&string_) std::string(std::move(other.string_)); break;
            case Kind::Array: new (&array_) json::Array(std::move(other.array_)); break;
            case Kind::Object: new (&object_) json::Object(std::move(other.object_)); break;
            default: u64_ = other.u64_;
        }
    }

    Kind kind_ = Kind::Null;
    union {
        bool bool_;
        std::uint64_t u64_ = 0;
        std::int64_t i64_;
        double f64_;
        std::string string_;
        json::Array array_;
        json::Object object_;
    };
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
