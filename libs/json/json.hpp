// The launcher's one JSON reader and writer.
//
// Records are read straight from text by a streaming `Reader` (errors arise in
// stream order, with their line and column), or from an already parsed
// `Value` (errors without a position). A record is described once, by a
// `Describe<R>` table of its fields; that table drives both readers and the
// writer. Enumerations are described by `EnumNames<E>`.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/expected.hpp"

namespace json {

// ---------------------------------------------------------------- errors

// One decoding failure. Read from text it carries where reading stood
// (line from 1, column in bytes); read from a value it carries no position.
struct DecodeError {
    std::string message;
    std::uint64_t line = 0;
    std::uint64_t column = 0;

    // "{message} at line {line} column {column}", or the message alone.
    std::string text() const;
    bool operator==(const DecodeError&) const = default;
};

template <class T>
using Decoded = platform::expected<T, DecodeError>;

// ---------------------------------------------------------------- the generic value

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

// ---------------------------------------------------------------- the streaming reader

// A number as read: unsigned, negative, or floating (anything with a
// fraction or exponent, -0, and integers beyond 64 bits).
struct Number {
    enum class Kind : std::uint8_t { U64, I64, F64 } kind = Kind::U64;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;
    std::string found() const;
};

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

// The reading position over one input. Every operation that fails returns
// false and leaves the one error in the reader; nothing is read after that.
class Reader {
public:
    // `check_utf8`: the input came as bytes, so strings are checked to be UTF-8.
    explicit Reader(std::string_view input, bool check_utf8 = false)
        : input_(input), check_utf8_(check_utf8) {}

    // ---- bytes
    int peek() const { return index_ < input_.size() ? static_cast<unsigned char>(input_[index_]) : -1; }
    // Skips space, tab, line feed and carriage return; then the next byte or -1.
    int peek_ws();
    void eat() { ++index_; }
    std::size_t index() const { return index_; }
    std::string_view input() const { return input_; }

    // ---- errors (each returns false)
    // Positioned at the last byte read.
    bool error(std::string_view message);
    // Positioned at the next byte, which counts as read.
    bool peek_error(std::string_view message);
    // Not positioned yet: the value reader that raised it positions it when it returns.
    bool custom(std::string message);
    // Positions an unpositioned error where reading now stands; returns false.
    bool fix();
    bool failed() const { return failed_; }
    const DecodeError& failure() const { return error_; }
    DecodeError take_failure() { return std::move(error_); }
    // Error-preserving cleanup: runs `step` (an end-of-container check that
    // may move the position) while keeping the error already held.
    template <class F>
    bool keep_error(F&& step) {
        DecodeError saved = std::move(error_);
        bool positioned = positioned_;
        step();
        error_ = std::move(saved);
        positioned_ = positioned;
        failed_ = true;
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
    void leave() { ++depth_; }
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
    bool string_slow(std::size_t start, std::string_view& out);
    bool escape();
    bool unicode_escape();
    bool hex4(std::uint16_t& out);
    bool skip_string();
    bool skip_number();
    bool number_tail(bool positive, std::uint64_t significand, std::size_t start, Number& out);
    bool float_from_text(std::size_t start, Number& out);
    bool value_at(Value& out);
    void position(std::size_t at);

    std::string_view input_;
    std::size_t index_ = 0;
    std::uint8_t depth_ = 128;
    bool check_utf8_;
    bool failed_ = false;
    bool positioned_ = false;
    DecodeError error_;
    std::string scratch_;
};

// ---------------------------------------------------------------- the writer

// Pretty output has two-space indentation, ": " after keys, `[]` and `{}` for
// empty containers and no final line feed; compact output has no blanks.
class Writer {
public:
    explicit Writer(bool pretty = false) : pretty_(pretty) {}

    void null();
    void boolean(bool b);
    void u64(std::uint64_t n);
    void i64(std::int64_t n);
    // Non-finite numbers are written as null.
    void f64(double f);
    void f32(float f);
    void string(std::string_view s);
    void begin_array();
    void end_array();
    void begin_object();
    void key(std::string_view k);
    void end_object();
    void value(const Value& v);

    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void before_value();
    void newline();

    std::string out_;
    bool pretty_;
    bool after_key_ = false;
    // One entry per open container: whether it holds an element yet.
    std::vector<bool> open_;
};

// ---------------------------------------------------------------- codecs

// How one C++ type is read from text, read from a value and written.
// Specialisations: plain kinds below, records through `Describe`, enumerations
// through `EnumNames`. Each `read` and `from_value` returns false on failure,
// the error held by the reader or in `error`.
template <class T, class = void>
struct Codec;

template <class T>
struct Describe;  // records: specialise with `name` and `fields`
template <class E>
struct EnumNames;  // enumerations: specialise with `names` (and `fallback`)

// "usize" in messages, a size otherwise.
struct Usize {
    std::size_t value = 0;
    Usize() = default;
    Usize(std::size_t v) : value(v) {}
    operator std::size_t() const { return value; }
    friend bool operator==(Usize a, Usize b) { return a.value == b.value; }
    friend bool operator==(Usize a, std::size_t b) { return a.value == b; }
    friend bool operator==(Usize a, unsigned b) { return a.value == b; }
    friend bool operator==(Usize a, int b) { return b >= 0 && a.value == static_cast<std::size_t>(b); }
};

namespace detail {

// Integers: the name in messages and the range.
bool read_integer(Reader& r, std::string_view name, std::int64_t min, std::uint64_t max, Number& out);
bool integer_from_value(const Value& v, std::string_view name, std::int64_t min, std::uint64_t max,
                        Number& out, std::string& error);
bool read_float(Reader& r, std::string_view name, double& out);
bool float_from_value(const Value& v, std::string_view name, double& out, std::string& error);
bool read_string(Reader& r, std::string_view expected, std::string& out);
bool read_bool(Reader& r, bool& out);
// Opens a container of the given bracket or gives the invalid-type error.
bool open(Reader& r, int bracket, std::string_view expected);
bool close_seq(Reader& r, bool ok);
bool close_map(Reader& r, bool ok);
std::string invalid_type(const Value& v, std::string_view expected);
std::string invalid_length(std::size_t n, std::string_view expected);
inline constexpr std::string_view fewer_elements = "fewer elements in array";

template <class T>
constexpr std::string_view integer_name() {
    if constexpr (std::is_same_v<T, std::uint8_t>) return "u8";
    else if constexpr (std::is_same_v<T, std::uint16_t>) return "u16";
    else if constexpr (std::is_same_v<T, std::uint32_t>) return "u32";
    else if constexpr (std::is_same_v<T, std::uint64_t>) return "u64";
    else if constexpr (std::is_same_v<T, std::int8_t>) return "i8";
    else if constexpr (std::is_same_v<T, std::int16_t>) return "i16";
    else if constexpr (std::is_same_v<T, std::int32_t>) return "i32";
    else return "i64";
}

template <class T>
inline constexpr bool is_integer_v = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                     !std::is_same_v<T, char> && (sizeof(T) <= 8);

}  // namespace detail

template <class T>
struct Codec<T, std::enable_if_t<detail::is_integer_v<T>>> {
    static constexpr std::string_view name = detail::integer_name<T>();
    static constexpr std::int64_t min = static_cast<std::int64_t>(std::numeric_limits<T>::min());
    static constexpr std::uint64_t max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    static bool read(Reader& r, T& out) {
        Number n;
        if (!detail::read_integer(r, name, min, max, n)) return false;
        out = n.kind == Number::Kind::U64 ? static_cast<T>(n.u) : static_cast<T>(n.i);
        return true;
    }
    static bool from_value(Value&& v, T& out, std::string& error) {
        Number n;
        if (!detail::integer_from_value(v, name, min, max, n, error)) return false;
        out = n.kind == Number::Kind::U64 ? static_cast<T>(n.u) : static_cast<T>(n.i);
        return true;
    }
    static void write(Writer& w, const T& v) {
        if constexpr (std::is_signed_v<T>) w.i64(v); else w.u64(v);
    }
};

template <>
struct Codec<Usize> {
    static bool read(Reader& r, Usize& out) {
        Number n;
        if (!detail::read_integer(r, "usize", 0, SIZE_MAX, n)) return false;
        out = n.u;
        return true;
    }
    static bool from_value(Value&& v, Usize& out, std::string& error) {
        Number n;
        if (!detail::integer_from_value(v, "usize", 0, SIZE_MAX, n, error)) return false;
        out = n.u;
        return true;
    }
    static void write(Writer& w, const Usize& v) { w.u64(v.value); }
};

template <>
struct Codec<bool> {
    static bool read(Reader& r, bool& out) { return detail::read_bool(r, out); }
    static bool from_value(Value&& v, bool& out, std::string& error);
    static void write(Writer& w, const bool& v) { w.boolean(v); }
};

template <>
struct Codec<double> {
    static bool read(Reader& r, double& out) { return detail::read_float(r, "f64", out); }
    static bool from_value(Value&& v, double& out, std::string& error) {
        return detail::float_from_value(v, "f64", out, error);
    }
    static void write(Writer& w, const double& v) { w.f64(v); }
};

template <>
struct Codec<float> {
    static bool read(Reader& r, float& out) {
        double d;
        if (!detail::read_float(r, "f32", d)) return false;
        out = static_cast<float>(d);
        return true;
    }
    static bool from_value(Value&& v, float& out, std::string& error) {
        double d;
        if (!detail::float_from_value(v, "f32", d, error)) return false;
        out = static_cast<float>(d);
        return true;
    }
    static void write(Writer& w, const float& v) { w.f32(v); }
};

template <>
struct Codec<std::string> {
    static bool read(Reader& r, std::string& out) { return detail::read_string(r, "a string", out); }
    static bool from_value(Value&& v, std::string& out, std::string& error);
    static void write(Writer& w, const std::string& v) { w.string(v); }
};

template <>
struct Codec<std::filesystem::path> {
    static bool read(Reader& r, std::filesystem::path& out);
    static bool from_value(Value&& v, std::filesystem::path& out, std::string& error);
    static void write(Writer& w, const std::filesystem::path& v) { w.string(v.native()); }
};

template <>
struct Codec<Value> {
    static bool read(Reader& r, Value& out) { return r.value(out); }
    static bool from_value(Value&& v, Value& out, std::string&) { out = std::move(v); return true; }
    static void write(Writer& w, const Value& v) { w.value(v); }
};

template <>
struct Codec<std::monostate> {
    static bool read(Reader& r, std::monostate&);
    static bool from_value(Value&& v, std::monostate&, std::string& error);
    static void write(Writer& w, const std::monostate&) { w.null(); }
};

template <class T>
struct Codec<std::optional<T>> {
    static bool read(Reader& r, std::optional<T>& out) {
        if (r.peek_ws() == 'n') {
            r.eat();
            if (!r.ident("ull")) return false;
            out.reset();
            return true;
        }
        out.emplace();
        return Codec<T>::read(r, *out);
    }
    static bool from_value(Value&& v, std::optional<T>& out, std::string& error) {
        if (v.is_null()) { out.reset(); return true; }
        out.emplace();
        return Codec<T>::from_value(std::move(v), *out, error);
    }
    static void write(Writer& w, const std::optional<T>& v) {
        if (v) Codec<T>::write(w, *v); else w.null();
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool read(Reader& r, std::vector<T>& out) {
        if (!detail::open(r, '[', "a sequence")) return false;
        bool first = true, ok = true;
        for (;;) {
            int more = r.next_element(first);
            if (more <= 0) { ok = more == 0; break; }
            T element{};
            if (!Codec<T>::read(r, element)) { ok = false; break; }
            out.push_back(std::move(element));
        }
        return detail::close_seq(r, ok);
    }
    static bool from_value(Value&& v, std::vector<T>& out, std::string& error) {
        auto* array = v.as_array();
        if (!array) { error = detail::invalid_type(v, "a sequence"); return false; }
        out.reserve(array->size());
        for (auto& element : *array) {
            T item{};
            if (!Codec<T>::from_value(std::move(element), item, error)) return false;
            out.push_back(std::move(item));
        }
        return true;
    }
    static void write(Writer& w, const std::vector<T>& v) {
        w.begin_array();
        for (const auto& e : v) Codec<T>::write(w, e);
        w.end_array();
    }
};

// A set of texts (or other ordered values): read from an array, kept once each
// in ascending order.
template <class T>
struct Codec<std::set<T>> {
    static bool read(Reader& r, std::set<T>& out) {
        std::vector<T> items;
        if (!Codec<std::vector<T>>::read(r, items)) return false;
        out.insert(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        return true;
    }
    static bool from_value(Value&& v, std::set<T>& out, std::string& error) {
        std::vector<T> items;
        if (!Codec<std::vector<T>>::from_value(std::move(v), items, error)) return false;
        out.insert(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        return true;
    }
    static void write(Writer& w, const std::set<T>& v) {
        w.begin_array();
        for (const auto& e : v) Codec<T>::write(w, e);
        w.end_array();
    }
};

namespace detail {
// "an array of length N" or "a tuple of size N".
std::string fixed_expectation(bool tuple, std::size_t n);
}  // namespace detail

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static std::string expected() { return detail::fixed_expectation(false, N); }
    static bool read(Reader& r, std::array<T, N>& out) {
        const auto what = expected();
        if (!detail::open(r, '[', what)) return false;
        bool first = true, ok = true;
        for (std::size_t i = 0; i < N && ok; ++i) {
            int more = r.next_element(first);
            if (more < 0) ok = false;
            else if (more == 0) ok = r.custom(detail::invalid_length(i, what));
            else ok = Codec<T>::read(r, out[i]);
        }
        return detail::close_seq(r, ok);
    }
    static bool from_value(Value&& v, std::array<T, N>& out, std::string& error) {
        auto* array = v.as_array();
        const auto what = expected();
        if (!array) { error = detail::invalid_type(v, what); return false; }
        for (std::size_t i = 0; i < N; ++i) {
            if (i >= array->size()) { error = detail::invalid_length(i, what); return false; }
            if (!Codec<T>::from_value(std::move((*array)[i]), out[i], error)) return false;
        }
        if (array->size() > N) { error = detail::invalid_length(array->size(), detail::fewer_elements); return false; }
        return true;
    }
    static void write(Writer& w, const std::array<T, N>& v) {
        w.begin_array();
        for (const auto& e : v) Codec<T>::write(w, e);
        w.end_array();
    }
};

template <class A, class B>
struct Codec<std::pair<A, B>> {
    static bool read(Reader& r, std::pair<A, B>& out) {
        const auto what = detail::fixed_expectation(true, 2);
        if (!detail::open(r, '[', what)) return false;
        bool first = true;
        bool ok = element(r, first, 0, what, [&] { return Codec<A>::read(r, out.first); }) &&
                  element(r, first, 1, what, [&] { return Codec<B>::read(r, out.second); });
        return detail::close_seq(r, ok);
    }
    static bool from_value(Value&& v, std::pair<A, B>& out, std::string& error) {
        auto* array = v.as_array();
        const auto what = detail::fixed_expectation(true, 2);
        if (!array) { error = detail::invalid_type(v, what); return false; }
        if (array->empty()) { error = detail::invalid_length(0, what); return false; }
        if (!Codec<A>::from_value(std::move((*array)[0]), out.first, error)) return false;
        if (array->size() < 2) { error = detail::invalid_length(1, what); return false; }
        if (!Codec<B>::from_value(std::move((*array)[1]), out.second, error)) return false;
        if (array->size() > 2) { error = detail::invalid_length(array->size(), detail::fewer_elements); return false; }
        return true;
    }
    static void write(Writer& w, const std::pair<A, B>& v) {
        w.begin_array();
        Codec<A>::write(w, v.first);
        Codec<B>::write(w, v.second);
        w.end_array();
    }

private:
    template <class F>
    static bool element(Reader& r, bool& first, std::size_t i, const std::string& what, F&& read) {
        int more = r.next_element(first);
        if (more < 0) return false;
        if (more == 0) return r.custom(detail::invalid_length(i, what));
        return read();
    }
};

// ---------------------------------------------------------------- enumerations

// A closed set of names without data, in declaration order; the enumeration's
// underlying values are the positions 0, 1, 2...
struct EnumInfo {
    std::span<const std::string_view> names;
    // The value every unknown name reads as, or -1 when an unknown name fails.
    int fallback = -1;
};

namespace detail {
// Enumerations whose variants may carry data, read from text: the name as a
// string, or the opening of the one-key object form up to its colon
// (`object_form` set; the data follows, then `finish_variant`).
bool begin_variant(Reader& r, const EnumInfo& info, int& index, bool& object_form);
// The closing brace of the one-key object form.
bool finish_variant(Reader& r);
bool read_enum(Reader& r, const EnumInfo& info, int& index);
// The same two shapes in a parsed value: a bare name (`data` left null) or an
// object with exactly one key (`data` pointing at its value).
bool variant_from_value(Value& v, const EnumInfo& info, int& index, Value*& data, std::string& error);
bool enum_from_value(Value&& v, const EnumInfo& info, int& index, std::string& error);
// Matches a name: its position, the fallback, or -1 with the unknown-variant error in `error`.
int match_enum(std::string_view name, const EnumInfo& info, std::string* error);
template <class E>
constexpr EnumInfo enum_info() {
    if constexpr (requires { EnumNames<E>::fallback; })
        return EnumInfo{EnumNames<E>::names, static_cast<int>(EnumNames<E>::fallback)};
    else
        return EnumInfo{EnumNames<E>::names, -1};
}
}  // namespace detail

template <class E>
    requires requires { EnumNames<E>::names; }
struct Codec<E> {
    static bool read(Reader& r, E& out) {
        int index = 0;
        if (!detail::read_enum(r, detail::enum_info<E>(), index)) return false;
        out = static_cast<E>(index);
        return true;
    }
    static bool from_value(Value&& v, E& out, std::string& error) {
        int index = 0;
        if (!detail::enum_from_value(std::move(v), detail::enum_info<E>(), index, error)) return false;
        out = static_cast<E>(index);
        return true;
    }
    static void write(Writer& w, const E& v) { w.string(EnumNames<E>::names[static_cast<std::size_t>(v)]); }
};

// The fixed text of an enumeration value.
template <class E>
std::string_view name_of(E value) {
    return EnumNames<E>::names[static_cast<std::size_t>(value)];
}
// The value of a text, compared exactly; nothing for an unknown text.
template <class E>
std::optional<E> parse_name(std::string_view text) {
    int index = detail::match_enum(text, detail::enum_info<E>(), nullptr);
    if (index < 0) return std::nullopt;
    return static_cast<E>(index);
}

// ---------------------------------------------------------------- maps

namespace detail {
// The keys a map may have: texts, kept in the order of their bytes, or the
// names of an enumeration, kept in declaration order.
template <class K>
struct MapKey;
template <>
struct MapKey<std::string> {
    static bool from(std::string_view text, std::string& out, std::string&) {
        out.assign(text);
        return true;
    }
    static std::string_view text(const std::string& key) { return key; }
};
template <class E>
    requires requires { EnumNames<E>::names; }
struct MapKey<E> {
    static bool from(std::string_view text, E& out, std::string& error) {
        int index = match_enum(text, enum_info<E>(), &error);
        if (index < 0) return false;
        out = static_cast<E>(index);
        return true;
    }
    static std::string_view text(E key) { return name_of(key); }
};
}  // namespace detail

// Maps keyed by text or by an enumeration; a repeated key keeps the later value.
template <class K, class T>
    requires requires { detail::MapKey<K>::text; }
struct Codec<std::map<K, T>> {
    static bool read(Reader& r, std::map<K, T>& out) {
        if (!detail::open(r, '{', "a map")) return false;
        bool first = true, ok = true;
        for (;;) {
            int more = r.next_key(first);
            if (more <= 0) { ok = more == 0; break; }
            std::string_view text;
            if (!r.string(text)) { ok = false; break; }
            K key{};
            std::string problem;
            if (!detail::MapKey<K>::from(text, key, problem)) {
                // A bad key is placed right after it, before anything else is read.
                r.custom(std::move(problem));
                ok = r.fix();
                break;
            }
            if (!r.colon()) { ok = false; break; }
            T value{};
            if (!Codec<T>::read(r, value)) { ok = false; break; }
            out.insert_or_assign(std::move(key), std::move(value));
        }
        return detail::close_map(r, ok);
    }
    static bool from_value(Value&& v, std::map<K, T>& out, std::string& error) {
        auto* object = v.as_object();
        if (!object) { error = detail::invalid_type(v, "a map"); return false; }
        for (auto& [text, member] : *object) {
            K key{};
            if (!detail::MapKey<K>::from(text, key, error)) return false;
            T value{};
            if (!Codec<T>::from_value(std::move(member), value, error)) return false;
            out.insert_or_assign(std::move(key), std::move(value));
        }
        return true;
    }
    static void write(Writer& w, const std::map<K, T>& v) {
        w.begin_object();
        for (const auto& [key, value] : v) {
            w.key(detail::MapKey<K>::text(key));
            Codec<T>::write(w, value);
        }
        w.end_object();
    }
};

// ---------------------------------------------------------------- records

enum class Presence : std::uint8_t {
    Auto,       // optional for std::optional members, required otherwise
    Required,   // missing: "missing field" (object) or "invalid length" (array)
    Optional,   // missing from an object: absent; in an array only null makes it absent
    Defaulted,  // missing: the record's default member value
};

enum class Write : std::uint8_t {
    Auto,    // an absent optional member is left out, every other member written
    Always,  // written always; an absent optional member as null
    Never,   // read only
    // Left out while it equals the member's value-initialised state (0, false,
    // empty text or list, a record with nothing set).
    NotDefault,
};

struct FieldOptions {
    Presence presence = Presence::Auto;
    // An optional field that the array form may also leave off the end.
    bool absent_at_array_end = false;
    Write write = Write::Auto;
};

inline constexpr FieldOptions required{Presence::Required};
inline constexpr FieldOptions optional{Presence::Optional};
inline constexpr FieldOptions defaulted{Presence::Defaulted};

// One field, type-erased so the record engine is compiled once.
struct FieldInfo {
    std::string_view key;
    Presence presence;
    bool absent_at_array_end;
    Write write;
    bool (*read)(Reader&, void*);
    bool (*from_value)(Value&&, void*, std::string&);
    void (*write_value)(Writer&, const void*);
    bool (*absent)(const void*);  // an optional member holding nothing
    bool (*is_default)(const void*);  // the member equals its value-initialised state
};

struct RecordInfo {
    std::string_view name;
    bool variant = false;         // "struct variant {Name}"
    bool refuse_unknown = false;  // unknown keys fail instead of being skipped
    std::span<const FieldInfo> fields;

    std::string type_text() const;    // "struct {Name}"
    std::string length_text() const;  // "struct {Name} with {N} elements"
};

namespace detail {
template <class M>
struct member_traits;
template <class R, class T>
struct member_traits<T R::*> {
    using record = R;
    using type = T;
};
// Whether `==` really compiles for T: a container's operator is declared for
// any element, so look inside.
template <class T>
struct comparable : std::bool_constant<std::equality_comparable<T>> {};
template <class T, class A>
struct comparable<std::vector<T, A>> : comparable<T> {};
template <class T>
struct comparable<std::optional<T>> : comparable<T> {};
template <class T>
struct comparable<std::set<T>> : comparable<T> {};
template <class K, class V>
struct comparable<std::map<K, V>> : comparable<V> {};
template <class T, std::size_t N>
struct comparable<std::array<T, N>> : comparable<T> {};
template <class A, class B>
struct comparable<std::pair<A, B>> : std::bool_constant<comparable<A>::value && comparable<B>::value> {};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

bool read_record(Reader& r, const RecordInfo& info, void* out);
bool record_from_value(Value&& v, const RecordInfo& info, void* out, std::string& error);
void write_record(Writer& w, const RecordInfo& info, const void* record);
}  // namespace detail

// A field of a record: `json::field<&Record::member>("key")`.
template <auto Member>
constexpr FieldInfo field(std::string_view key, FieldOptions options = {}) {
    using traits = detail::member_traits<decltype(Member)>;
    using R = typename traits::record;
    using T = typename traits::type;
    constexpr bool is_opt = detail::is_optional<T>::value;
    Presence presence = options.presence;
    if (presence == Presence::Auto) presence = is_opt ? Presence::Optional : Presence::Required;
    return FieldInfo{
        key,
        presence,
        options.absent_at_array_end,
        options.write,
        [](Reader& r, void* record) { return Codec<T>::read(r, static_cast<R*>(record)->*Member); },
        [](Value&& v, void* record, std::string& error) {
            return Codec<T>::from_value(std::move(v), static_cast<R*>(record)->*Member, error);
        },
        [](Writer& w, const void* record) { Codec<T>::write(w, static_cast<const R*>(record)->*Member); },
        is_opt ? +[](const void* record) -> bool {
            if constexpr (detail::is_optional<T>::value) return !(static_cast<const R*>(record)->*Member).has_value();
            else return false;
        }
               : nullptr,
        [](const void* record) -> bool {
            if constexpr (detail::comparable<T>::value) return static_cast<const R*>(record)->*Member == T{};
            else return false;
        },
    };
}

namespace detail {
template <class R>
const RecordInfo& record_info() {
    static const RecordInfo info = [] {
        RecordInfo i;
        i.name = Describe<R>::name;
        if constexpr (requires { Describe<R>::variant; }) i.variant = Describe<R>::variant;
        if constexpr (requires { Describe<R>::refuse_unknown; }) i.refuse_unknown = Describe<R>::refuse_unknown;
        i.fields = Describe<R>::fields;
        return i;
    }();
    return info;
}
}  // namespace detail

template <class R>
    requires requires { Describe<R>::fields; }
struct Codec<R> {
    static bool read(Reader& r, R& out) { return detail::read_record(r, detail::record_info<R>(), &out); }
    static bool from_value(Value&& v, R& out, std::string& error) {
        return detail::record_from_value(std::move(v), detail::record_info<R>(), &out, error);
    }
    static void write(Writer& w, const R& v) { detail::write_record(w, detail::record_info<R>(), &v); }
};

// ---------------------------------------------------------------- entry points

namespace detail {
template <class T>
Decoded<T> decode(std::string_view input, bool check_utf8) {
    Reader r(input, check_utf8);
    T out{};
    if (!Codec<T>::read(r, out) || !r.end()) return platform::unexpected<DecodeError>(r.take_failure());
    return out;
}
}  // namespace detail

// A record (or any decodable type) from the whole of a text known to be UTF-8.
template <class T>
Decoded<T> decode_text(std::string_view text) { return detail::decode<T>(text, false); }
// The same from bytes, whose strings are checked to be UTF-8.
template <class T>
Decoded<T> decode_bytes(std::string_view bytes) { return detail::decode<T>(bytes, true); }
// Any JSON as a generic value.
Decoded<Value> parse(std::string_view text);
Decoded<Value> parse_bytes(std::string_view bytes);

// A record from an already parsed value; errors carry no position.
template <class T>
Decoded<T> from_value(Value value) {
    T out{};
    std::string error;
    if (!Codec<T>::from_value(std::move(value), out, error))
        return platform::unexpected<DecodeError>(DecodeError{std::move(error)});
    return out;
}

template <class T>
std::string to_string(const T& value) {
    Writer w(false);
    Codec<T>::write(w, value);
    return w.take();
}
template <class T>
std::string to_string_pretty(const T& value) {
    Writer w(true);
    Codec<T>::write(w, value);
    return w.take();
}
}  // namespace json
