#pragma once
// Reading one command's values out of its parse result into a record.

#include <fmt/format.h>

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "cli/command.hpp"
#include "cli/values.hpp"

namespace cli::reading {

// Keeps the first failure; later reads still return plain values.
class Reader {
public:
    explicit Reader(const Matches& m) : m_(m) {}

    Text text(std::string_view id) {
        auto v = m_.text(id);
        if (!v) return missing(id), Text{};
        return std::move(*v);
    }
    OptText opt(std::string_view id) { return m_.text(id); }
    Path path(std::string_view id) { return Path(text(id)); }
    OptPath opt_path(std::string_view id) {
        auto v = m_.text(id);
        return v ? OptPath(Path(*v)) : std::nullopt;
    }
    bool flag(std::string_view id) { return m_.flag(id); }
    Texts list(std::string_view id) { return m_.list(id); }
    std::uint64_t number(std::string_view id) {
        auto n = m_.optional_number(id);
        if (!n) return missing(id), 0;
        return *n;
    }
    std::optional<std::uint32_t> opt_u32(std::string_view id) {
        auto n = m_.optional_number(id);
        return n ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*n)) : std::nullopt;
    }
    // The place of the typed name in its value list, as the enumeration.
    template <class E, std::size_t N>
    E choice(std::string_view id, const std::array<PossibleValue, N>& list) {
        return index_of<E>(text(id), list);
    }
    template <class E, std::size_t N>
    std::optional<E> opt_choice(std::string_view id, const std::array<PossibleValue, N>& list) {
        auto v = m_.text(id);
        return v ? std::optional<E>(index_of<E>(*v, list)) : std::nullopt;
    }

    template <class T>
    base::Result<T> done(T value) {
        if (error_) return base::fail(*error_);
        return value;
    }

private:
    void missing(std::string_view id) {
        if (!error_) error_ = fmt::format("the following required argument was not provided: {}", id);
    }
    template <class E, std::size_t N>
    static E index_of(std::string_view name, const std::array<PossibleValue, N>& list) {
        for (std::size_t i = 0; i < N; ++i)
            if (list[i].name == name) return static_cast<E>(i);
        return static_cast<E>(0);
    }

    const Matches& m_;
    std::optional<std::string> error_;
};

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
    if (!sub) return base::fail("a subcommand is required but one was not provided");
    for (const auto& e : table)
        if (e.name == sub->name()) return e.read(*sub);
    return base::fail(fmt::format("the subcommand '{}' wasn't recognized", sub->name()));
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
