// Records from a TOML tree, described by a field table as the JSON records
// are; the first fault in document order is the one reported, as
// "line {line} column {column}: {message}".
//
//     template <>
//     struct torvane_toml::Describe<Mod> {
//         static constexpr std::string_view name = "Mod";
//         static constexpr std::array fields = {
//             torvane_toml::field<&Mod::id>("id"),
//             torvane_toml::field<&Mod::authors>("authors", torvane_toml::optional),
//         };
//     };
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/error.hpp"
#include "toml/value.hpp"

namespace torvane_toml {

// Every `read` returns false with the positioned message in `error`.
template <class T, class = void>
struct Codec;
template <class R>
struct Describe;
template <class E>
struct EnumNames;  // `names`, in declaration order

namespace detail {
// "string \"x\"", "integer `5`", "array"...
std::string found(const Value& v);
bool invalid_type(const Value& v, std::string_view expected, std::string& error);
bool read_integer(const Value& v, std::string_view name, std::int64_t min, std::uint64_t max, std::int64_t& out,
                  std::string& error);
// A bare name, or a table whose one key is the name; its position in `names` or -1.
int read_enum(const Value& v, std::span<const std::string_view> names, std::string& error);
std::string name_list(std::span<const std::string_view> names);
}  // namespace detail

template <>
struct Codec<std::string> {
    static bool read(const Value& v, std::string& out, std::string& error) {
        if (v.kind != Value::Kind::String) return detail::invalid_type(v, "a string", error);
        out = v.text;
        return true;
    }
};

template <>
struct Codec<bool> {
    static bool read(const Value& v, bool& out, std::string& error) {
        if (v.kind != Value::Kind::Boolean) return detail::invalid_type(v, "a boolean", error);
        out = v.boolean;
        return true;
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr std::string_view name() {
        if constexpr (std::is_same_v<T, std::uint8_t>) return "u8";
        else if constexpr (std::is_same_v<T, std::uint16_t>) return "u16";
        else if constexpr (std::is_same_v<T, std::uint32_t>) return "u32";
        else if constexpr (std::is_same_v<T, std::uint64_t>) return "u64";
        else if constexpr (std::is_same_v<T, std::int32_t>) return "i32";
        else return "i64";
    }
    static bool read(const Value& v, T& out, std::string& error) {
        std::int64_t n = 0;
        if (!detail::read_integer(v, name(), static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                  static_cast<std::uint64_t>(std::numeric_limits<T>::max()), n, error))
            return false;
        out = static_cast<T>(n);
        return true;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool read(const Value& v, std::vector<T>& out, std::string& error) {
        if (v.kind != Value::Kind::Array) return detail::invalid_type(v, "a sequence", error);
        out.clear();
        out.reserve(v.items.size());
        for (const auto& item : v.items) {
            T element{};
            if (!Codec<T>::read(item, element, error)) return false;
            out.push_back(std::move(element));
        }
        return true;
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static bool read(const Value& v, std::optional<T>& out, std::string& error) {
        out.emplace();
        return Codec<T>::read(v, *out, error);
    }
};

template <class E>
    requires requires { EnumNames<E>::names; }
struct Codec<E> {
    static bool read(const Value& v, E& out, std::string& error) {
        int index = detail::read_enum(v, EnumNames<E>::names, error);
        if (index < 0) return false;
        out = static_cast<E>(index);
        return true;
    }
};

// ---------------------------------------------------------------- records

struct FieldInfo {
    std::string_view key;
    bool required;
    bool (*read)(const Value&, void*, std::string&);
};

struct RecordInfo {
    std::string_view name;
    bool skip_unknown = false;  // unknown keys are refused unless the record says so
    std::span<const FieldInfo> fields;
};

inline constexpr bool optional = false;

namespace detail {
template <class M>
struct member_traits;
template <class R, class T>
struct member_traits<T R::*> {
    using record = R;
    using type = T;
};
bool read_record(const Value& table, const RecordInfo& info, void* out, std::string& error);
}  // namespace detail

// A field; an optional one left out keeps the record's default member value.
template <auto Member>
constexpr FieldInfo field(std::string_view key, bool required = true) {
    using traits = detail::member_traits<decltype(Member)>;
    using R = typename traits::record;
    using T = typename traits::type;
    return FieldInfo{key, required, [](const Value& v, void* record, std::string& error) {
                         return Codec<T>::read(v, static_cast<R*>(record)->*Member, error);
                     }};
}

template <class R>
    requires requires { Describe<R>::fields; }
struct Codec<R> {
    static const RecordInfo& info() {
        static const RecordInfo i = [] {
            RecordInfo r;
            r.name = Describe<R>::name;
            if constexpr (requires { Describe<R>::skip_unknown; }) r.skip_unknown = Describe<R>::skip_unknown;
            r.fields = Describe<R>::fields;
            return r;
        }();
        return i;
    }
    static bool read(const Value& v, R& out, std::string& error) { return detail::read_record(v, info(), &out, error); }
};

// A record from a whole document: the reader's errors and the layer's alike
// read "line {line} column {column}: {message}".
template <class R>
base::Result<R> decode(std::string_view text) {
    auto root = parse(text);
    if (!root) return base::fail(root.error());
    R out{};
    std::string error;
    if (!Codec<R>::read(*root, out, error)) return base::fail(std::move(error));
    return out;
}

}  // namespace torvane_toml
