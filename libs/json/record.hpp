// The description of a record: a `Describe<R>` table of its fields, which
// drives reading from text, reading from a value and writing.
//
//     template <>
//     struct json::Describe<Asset> {
//         static constexpr std::string_view name = "Asset";
//         static constexpr std::array fields = {
//             json::field<&Asset::name>("name"),
//             json::field<&Asset::size>("size", json::defaulted),
//         };
//     };
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/codec.hpp"

namespace json {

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

// The fields by name, made once per record type so that most names are
// settled by one cell and one compare: a cell holds the one field whose
// name falls in it (its position + 1), 0 for none, or `several`.
struct FieldIndex {
    static constexpr std::uint16_t several = 0xFFFF;
    std::array<std::uint16_t, 64> cells{};
    std::uint64_t required = 0;  // the required fields among the first 64
};

struct RecordInfo {
    std::string_view name;
    bool variant = false;         // "struct variant {Name}"
    bool refuse_unknown = false;  // unknown keys fail instead of being skipped
    // Surplus elements of the array form are read and counted ("invalid length
    // {n}, expected {N} elements in sequence") instead of failing at the first.
    bool counts_surplus = false;
    std::span<const FieldInfo> fields;
    FieldIndex index;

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

void index_fields(RecordInfo& info);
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
// An address as an instruction computes it from where the code lies. Without
// this the compiler may load it into a vector register straight from a table
// of addresses, and the loader fills in every entry of that table at start.
template <class T>
T computed(T value) {
    asm("" : "+r"(value));
    return value;
}

// One field of the constant table stored member by member. The table itself
// is never placed in the program: the loader would fix up its names and
// function addresses at every start, used or not; as code they cost nothing
// until the record is first read or written.
template <class R, std::size_t I>
void copy_field(FieldInfo& out) {
    constexpr FieldInfo f = Describe<R>::fields[I];
    out.key = std::string_view(computed(f.key.data()), f.key.size());
    out.presence = f.presence;
    out.absent_at_array_end = f.absent_at_array_end;
    out.write = f.write;
    out.read = computed(f.read);
    out.from_value = computed(f.from_value);
    out.write_value = computed(f.write_value);
    out.absent = computed(f.absent);
    out.is_default = computed(f.is_default);
}

template <class R, std::size_t... I>
void copy_fields(FieldInfo* out, std::index_sequence<I...>) {
    (copy_field<R, I>(out[I]), ...);
}

template <class R>
const RecordInfo& record_info() {
    constexpr std::size_t count = Describe<R>::fields.size();
    // Empty until the first use fills it.
    static constinit std::array<FieldInfo, count> fields{};
    static const RecordInfo info = [] {
        copy_fields<R>(fields.data(), std::make_index_sequence<count>{});
        RecordInfo i;
        constexpr std::string_view name = Describe<R>::name;
        i.name = std::string_view(computed(name.data()), name.size());
        if constexpr (requires { Describe<R>::variant; }) i.variant = Describe<R>::variant;
        if constexpr (requires { Describe<R>::refuse_unknown; }) i.refuse_unknown = Describe<R>::refuse_unknown;
        if constexpr (requires { Describe<R>::counts_surplus; }) i.counts_surplus = Describe<R>::counts_surplus;
        i.fields = std::span<const FieldInfo>(fields.data(), count);
        index_fields(i);
        return i;
    }();
    return info;
}
}  // namespace detail

// A record's fields in the order its table gives them.
template <class R>
std::span<const FieldInfo> fields_of() {
    return detail::record_info<R>().fields;
}

template <class R>
    requires requires { Describe<R>::fields; }
struct Codec<R> {
    static bool read(Reader& r, R& out) { return detail::read_record(r, detail::record_info<R>(), &out); }
    static bool from_value(Value&& v, R& out, std::string& error) {
        return detail::record_from_value(std::move(v), detail::record_info<R>(), &out, error);
    }
    static void write(Writer& w, const R& v) { detail::write_record(w, detail::record_info<R>(), &v); }
};

}  // namespace json
