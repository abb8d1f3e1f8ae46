// One engine decodes every manifest record: a record is described by its
// name and a table of fields (key, absence rule, reader), and a value of the
// record's place is read as a table (keys in byte order), as an array (the
// fields by position), as a date-time (a table of one private key, which no
// record has) or refused for its shape. The first fault ends it.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "torvane-shader-api/manifest.hpp"

namespace torvane_shader_api::decoding {

using torvane_toml::Range;
using torvane_toml::Value;

// The key a date-time shows where a record is read.
inline constexpr std::string_view datetime_key = "$__torvane_datetime";

// In a table, an absent Required field is a fault, while Optional and Defaulted ones leave the
// member as it was. In an array only Defaulted may be left off the end, so an Optional field must
// still have its element there.
enum class Absence : std::uint8_t { Required, Optional, Defaulted };

template <class R>
struct Field {
    std::string_view key;
    Absence absence;
    // Writes one member of the record; on refusal returns false with the error filled in, perhaps
    // without a range.
    bool (*read)(const Value&, R&, DecodeError&);
};

// Each record's `name` ("Stage") and `fields`, in declared order.
template <class R>
struct Describe;

// Leaves the range empty for a caller that knows the value; decode_table, decode_positional and
// decode_record fill it in as the fault passes through them.
DecodeError fault(std::string message);
DecodeError fault(std::string message, Range range);
// "string \"x\"", "integer `5`", "floating point `2.5`", "sequence", "map"...
std::string describe(const Value& v);
// Returns false in every case, so a reader can refuse with `return invalid_type(...)`.
bool invalid_type(const Value& v, std::string_view expected, DecodeError& e);
// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string key_list(const std::string_view* keys, std::size_t count);

// Readers of plain values; a refusal carries the value's range.
bool read(const Value& v, std::string& out, DecodeError& e);
// The optional overloads fill a local first, so a refused value leaves `out` as it was. The vector
// ones clear `out` at the start and may leave it partly filled.
bool read(const Value& v, std::optional<std::string>& out, DecodeError& e);
bool read(const Value& v, std::vector<std::string>& out, DecodeError& e);
bool read(const Value& v, std::optional<std::vector<std::string>>& out, DecodeError& e);
bool read(const Value& v, bool& out, DecodeError& e);
bool read(const Value& v, std::optional<bool>& out, DecodeError& e);
bool read(const Value& v, std::uint32_t& out, DecodeError& e);
bool read(const Value& v, std::uint8_t& out, DecodeError& e);
bool read(const Value& v, float& out, DecodeError& e);
bool read(const Value& v, std::optional<float>& out, DecodeError& e);
bool read(const Value& v, std::optional<double>& out, DecodeError& e);
bool read(const Value& v, Color& out, DecodeError& e);
bool read(const Value& v, std::vector<std::uint32_t>& out, DecodeError& e);
bool read(const Value& v, TomlValue& out, DecodeError& e);
bool read(const Value& v, std::optional<TomlValue>& out, DecodeError& e);

// Declared ahead because the record readers below call it, and it calls them back through the
// field table when records nest.
template <class R>
bool decode_record(const Value& v, R& out, DecodeError& e);

// The second template parameter drops this overload for a type with no Describe<R>::fields, so
// plain types go to the readers above and records come here.
template <class R, class = decltype(Describe<R>::fields)>
bool read(const Value& v, R& out, DecodeError& e) {
    return decode_record(v, out, e);
}

template <class R, class = decltype(Describe<R>::fields)>
bool read(const Value& v, std::optional<R>& out, DecodeError& e) {
    R record{};
    if (!decode_record(v, record, e)) return false;
    out = std::move(record);
    return true;
}

// The list routine: each element through the record's decoder, in order.
template <class R, class = decltype(Describe<R>::fields)>
bool read(const Value& v, std::vector<R>& out, DecodeError& e) {
    if (v.kind != Value::Kind::Array) return invalid_type(v, "a sequence", e);
    out.clear();
    out.reserve(v.items.size());
    for (const auto& item : v.items) {
        R record{};
        // The element's fault gets its own range but no index in the path: a bad third element
        // under `a` is told apart from the first by its range.
        if (!decode_record(item, record, e)) return false;
        out.push_back(std::move(record));
    }
    return true;
}

// Recovers the record type from a pointer to member, so field() needs nothing but the pointer.
template <class T>
struct member_of;
template <class R, class T>
struct member_of<T R::*> {
    using record = R;
};

template <auto M>
constexpr Field<typename member_of<decltype(M)>::record> field(std::string_view key, Absence absence) {
    using R = typename member_of<decltype(M)>::record;
    // M is a template argument, so the lambda captures nothing and converts to the plain function
    // pointer Field holds. The type of the member picks the read overload.
    return {key, absence, [](const Value& v, R& r, DecodeError& e) { return read(v, r.*M, e); }};
}

template <class R>
bool decode_table(const Value& v, R& out, DecodeError& e) {
    constexpr const auto& fields = Describe<R>::fields;
    constexpr std::size_t n = fields.size();
    // `seen` has 32 bits, one for each field.
    static_assert(n <= 32);
    std::array<std::string_view, n> keys{};
    for (std::size_t i = 0; i < n; ++i) keys[i] = fields[i].key;

    std::vector<const torvane_toml::Entry*> order;
    order.reserve(v.entries.size());
    for (const auto& entry : v.entries) order.push_back(&entry);
    // Pointers are sorted, so the value itself keeps its order. The order decides which fault is
    // reported: with unknown keys `b` and `a` written in that order, `a` is named.
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->key < b->key; });

    std::bitset<32> seen;
    for (const auto* entry : order) {
        auto at = std::find(keys.begin(), keys.end(), std::string_view(entry->key));
        if (at == keys.end()) {
            // This fault points at the key; a fault in a field's value, below, points at the
            // value.
            e = fault(fmt::format("unknown field `{}`, expected {}", entry->key, key_list(keys.data(), n)),
                      entry->key_range);
            return false;
        }
        auto i = static_cast<std::size_t>(at - keys.begin());
        if (seen[i]) {
            // No range here, so decode_record gives it that of the whole table.
            e = fault(fmt::format("duplicate field `{}`", entry->key));
            return false;
        }
        seen[i] = true;
        const Value& value = entry->get();
        if (!fields[i].read(value, out, e)) {
            // A range set deeper down is closer to the fault and is kept.
            if (!e.range) e.range = value.range;
            // Keys go in front as the fault travels outwards: a fault at `x` inside `a` first has
            // the path x, then a, x.
            e.path.insert(e.path.begin(), entry->key);
            return false;
        }
    }
    // Runs once all the entries present have been read, so an unknown or ill-typed key is reported
    // before a missing one. Missing fields are reported in declared order, not key order.
    for (std::size_t i = 0; i < n; ++i)
        if (!seen[i] && fields[i].absence == Absence::Required) {
            e = fault(fmt::format("missing field `{}`", fields[i].key));
            return false;
        }
    return true;
}

template <class R>
bool decode_positional(const Value& v, R& out, DecodeError& e) {
    constexpr const auto& fields = Describe<R>::fields;
    constexpr std::size_t n = fields.size();
    // The loop goes over the fields, so elements past the n-th are not read. With three fields and
    // two elements, a Defaulted third is skipped; otherwise the fault says "invalid length 2" and
    // names 3 elements.
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= v.items.size()) {
            if (fields[i].absence == Absence::Defaulted) continue;
            e = fault(fmt::format("invalid length {}, expected struct {} with {} element{}", i, Describe<R>::name, n,
                                  n == 1 ? "" : "s"));
            return false;
        }
        const Value& item = v.items[i];
        if (!fields[i].read(item, out, e)) {
            if (!e.range) e.range = item.range;
            return false;
        }
    }
    return true;
}

template <class R>
bool decode_record(const Value& v, R& out, DecodeError& e) {
    bool ok = false;
    switch (v.kind) {
        case Value::Kind::Table: ok = decode_table(v, out, e); break;
        case Value::Kind::Array: ok = decode_positional(v, out, e); break;
        case Value::Kind::Date:
        case Value::Kind::Time:
        case Value::Kind::DateTime: {
            constexpr const auto& fields = Describe<R>::fields;
            std::array<std::string_view, fields.size()> keys{};
            for (std::size_t i = 0; i < fields.size(); ++i) keys[i] = fields[i].key;
            // Worded just as decode_table words an unknown key, with the private key as the one
            // found.
            e = fault(fmt::format("unknown field `{}`, expected {}", datetime_key, key_list(keys.data(), keys.size())));
            break;
        }
        default: ok = invalid_type(v, fmt::format("struct {}", Describe<R>::name), e); break;
    }
    // Covers the faults made without a range, such as a missing or duplicate field, a short array
    // or a date-time: they point at the whole value.
    if (!ok && !e.range) e.range = v.range;
    return ok;
}

}  // namespace torvane_shader_api::decoding
