#pragma once
// Reading one command's values out of its parse result into a record.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command.hpp"
#include "cli/values.hpp"

namespace cli::reading {

// The value list of each choice a record holds, by the record's enumeration.
inline std::span<const PossibleValue> choices_of(Shell) { return values::shells; }
inline std::span<const PossibleValue> choices_of(PackKindArg) { return values::pack_kinds; }
inline std::span<const PossibleValue> choices_of(ExportFormatArg) { return values::export_formats; }
inline std::span<const PossibleValue> choices_of(ContentKindArg) { return values::content_kinds; }
inline std::span<const PossibleValue> choices_of(SourceArg) { return values::sources; }

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Inner = T;
};

// Reads a command's values by their ids into the fields of its record, each
// by the field's type; keeps the first failure (later reads still return
// plain values). `done` also fails when an argument of the command went
// unread, so a record and the tree cannot drift apart.
class Reader {
public:
    explicit Reader(const Matches& m) : m_(m) {}

    template <class T>
    T get(std::string_view id) {
        read_.push_back(id);
        if constexpr (std::is_same_v<T, Text>) {
            auto v = m_.text(id);
            if (!v) return missing(id), Text{};
            return std::move(*v);
        } else if constexpr (std::is_same_v<T, OptText>) {
            return m_.text(id);
        } else if constexpr (std::is_same_v<T, Path>) {
            auto v = m_.text(id);
            if (!v) return missing(id), Path{};
            return Path(*v);
        } else if constexpr (std::is_same_v<T, OptPath>) {
            auto v = m_.text(id);
            return v ? OptPath(Path(*v)) : std::nullopt;
        } else if constexpr (std::is_same_v<T, bool>) {
            return m_.flag(id);
        } else if constexpr (std::is_same_v<T, Texts>) {
            return m_.list(id);
        } else if constexpr (std::is_same_v<T, std::uint64_t> || std::is_same_v<T, std::uint32_t>) {
            auto n = m_.optional_number(id);
            if (!n) return missing(id), T{0};
            return static_cast<T>(*n);
        } else if constexpr (std::is_enum_v<T>) {
            return index_of<T>(get<Text>(id));
        } else if constexpr (IsOptional<T>::value && std::is_enum_v<typename IsOptional<T>::Inner>) {
            auto v = m_.text(id);
            return v ? T(index_of<typename IsOptional<T>::Inner>(*v)) : std::nullopt;
        } else {
            static_assert(std::is_same_v<T, std::optional<std::uint32_t>>, "a field type the reader does not know");
            auto n = m_.optional_number(id);
            return n ? T(static_cast<std::uint32_t>(*n)) : std::nullopt;
        }
    }

    template <class T>
    base::Result<T> done(T value) {
        for (const auto& arg : m_.command().args)
            if (!arg.global && std::find(read_.begin(), read_.end(), arg.id) == read_.end() && !error_)
                error_ = base::Error(fmt::format("the argument {} of {} is not read into its record", arg.id, m_.name()));
        if (error_) return base::fail(*error_);
        return value;
    }

private:
    void missing(std::string_view id) {
        if (!error_)
            error_ = base::Error(base::ErrorKind::MissingArgument,
                                 fmt::format("the following required argument was not provided: {}", id));
    }
    // The place of the typed name in its value list, as the enumeration.
    template <class E>
    static E index_of(std::string_view name) {
        const auto list = choices_of(E{});
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return static_cast<E>(i);
        return static_cast<E>(0);
    }

    const Matches& m_;
    std::vector<std::string_view> read_;
    std::optional<base::Error> error_;
};

// A field of the record `V` read from the argument of the same name.
#define TORVANE_FIELD(field) .field = r.get<decltype(V::field)>(#field)
// A field read from an argument of another name.
#define TORVANE_FIELD_AS(field, id) .field = r.get<decltype(V::field)>(id)

// A group's names with one reading each, in declaration order.
template <class Record>
struct Entry {
    std::string_view name;
    base::Result<Record> (*read)(const Matches&);
};

template <class Record, std::size_t N>
bool names_hold(const std::array<Entry<Record>, N>& table, std::string_view name) {
    for (const auto& e : table)
        if (e.name == name) return true;
    return false;
}

template <class Record, std::size_t N>
base::Result<Record> read_group(const std::array<Entry<Record>, N>& table, const Matches& group) {
    const Matches* sub = group.subcommand();
    if (!sub) return base::fail(base::ErrorKind::MissingSubcommand, "a subcommand is required but one was not provided");
    for (const auto& e : table)
        if (e.name == sub->name()) return e.read(*sub);
    return base::fail(base::ErrorKind::UnrecognisedSubcommand,
                      fmt::format("the subcommand '{}' wasn't recognized", sub->name()));
}

// A group record wrapped around one variant's reading.
template <class Record, class Variant>
base::Result<Record> wrap(base::Result<Variant> v) {
    TORVANE_TRY(v);
    return Record{std::move(*v)};
}

// The group of a top-level command: absent without a subcommand.
template <class Record>
base::Result<std::optional<Record>> optional_group(const Matches& group) {
    const Matches* sub = group.subcommand();
    if (!sub || !Record::is_subcommand(sub->name())) return std::optional<Record>();
    auto r = Record::from_parsed(group);
    TORVANE_TRY(r);
    return std::optional<Record>(std::move(*r));
}

}  // namespace cli::reading
