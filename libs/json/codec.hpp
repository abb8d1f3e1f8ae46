// How each C++ type is read from text, read from a parsed value and written:
// the `Codec` template with the standard kinds, enumerations (`EnumNames<E>`)
// and maps, and the entry points that need no reader. Records add theirs
// through `json/record.hpp`.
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

#include "json/error.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"

namespace json {

// The reading position over one input (json/reader.hpp).
class Reader;

// A number as read: unsigned, negative, or floating (anything with a
// fraction or exponent, -0, and integers beyond 64 bits).
struct Number {
    enum class Kind : std::uint8_t { U64, I64, F64 } kind = Kind::U64;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;
    std::string found() const;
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
// The steps of a container, for codecs of their own: each failure is held
// by the reader. Opens a container of the given bracket or gives the
// invalid-type error.
bool open(Reader& r, int bracket, std::string_view expected);
// Between elements: 1 when an element follows, 0 at ']', -1 on failure.
int next_element(Reader& r, bool& first);
// Between members: 1 with the next key read into `key` (valid until the next
// string is read), 0 at '}', -1 on failure.
int next_key(Reader& r, bool& first, std::string_view& key);
// After a key: white space, then ':'.
bool colon(Reader& r);
// The closing bracket, read even after a failure inside (`ok` false), since
// an error raised there is positioned after it.
bool close_seq(Reader& r, bool ok);
bool close_map(Reader& r, bool ok);
// 1 when a null was read, 0 when another value follows, -1 on failure.
int read_null(Reader& r);
// The next byte after white space, or -1 at the end; nothing is read.
int peek(Reader& r);
// The invalid-type error for the value that follows, read as far as it takes
// to describe it; returns false.
bool invalid_type_here(Reader& r, std::string_view expected);
// A codec's own failure (Reader::custom), and the same positioned where
// reading now stands (Reader::custom, then Reader::fix); both return false.
bool fail(Reader& r, std::string message);
bool fail_here(Reader& r, std::string message);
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
    static bool read(Reader& r, Value& out);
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
        int null = detail::read_null(r);
        if (null < 0) return false;
        if (null) {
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
        // Lists of one type tend to repeat their length (the assets of each
        // release): room for the last length read, up to a small bound, spares
        // the growth steps; a wrong guess is trimmed.
        static thread_local std::size_t guess = 0;
        if (out.empty()) out.reserve(guess);
        bool first = true, ok = true;
        for (;;) {
            int more = detail::next_element(r, first);
            if (more <= 0) { ok = more == 0; break; }
            // Read in place: nothing else touches the list while an element is
            // read (a list of bools has no element to read into).
            if constexpr (std::is_same_v<T, bool>) {
                bool element = false;
                if (!Codec<T>::read(r, element)) { ok = false; break; }
                out.push_back(element);
            } else if (!Codec<T>::read(r, out.emplace_back())) {
                out.pop_back();
                ok = false;
                break;
            }
        }
        if (out.capacity() != out.size() && out.size() < guess) out.shrink_to_fit();
        guess = std::min<std::size_t>(out.size(), 64);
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
            int more = detail::next_element(r, first);
            if (more < 0) ok = false;
            else if (more == 0) ok = detail::fail(r, detail::invalid_length(i, what));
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
        int more = detail::next_element(r, first);
        if (more < 0) return false;
        if (more == 0) return detail::fail(r, detail::invalid_length(i, what));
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
            std::string_view text;
            int more = detail::next_key(r, first, text);
            if (more <= 0) { ok = more == 0; break; }
            K key{};
            std::string problem;
            if (!detail::MapKey<K>::from(text, key, problem)) {
                // A bad key is placed right after it, before anything else is read.
                ok = detail::fail_here(r, std::move(problem));
                break;
            }
            if (!detail::colon(r)) { ok = false; break; }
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

// ---------------------------------------------------------------- entry points

// A value of any decodable type from an already parsed value; errors carry no position.
template <class T>
Decoded<T> from_value(Value value) {
    T out{};
    std::string error;
    if (!Codec<T>::from_value(std::move(value), out, error))
        return base::unexpected<DecodeError>(DecodeError{std::move(error)});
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
// The value `parse(to_string(value))` gives, built without the text.
template <class T>
Value to_value(const T& value) {
    Writer w(Writer::build);
    Codec<T>::write(w, value);
    return w.take_value();
}

}  // namespace json
