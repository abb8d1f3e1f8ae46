#include "toml/record.hpp"

#include <bitset>

#include <fmt/format.h>

namespace torvane_toml::detail {

std::string found(const Value& v) {
    switch (v.kind) {
        case Value::Kind::String: return fmt::format("string \"{}\"", v.text);
        case Value::Kind::Integer: return fmt::format("integer `{}`", v.integer);
        case Value::Kind::Float: return fmt::format("floating point `{}`", v.number);
        case Value::Kind::Boolean: return fmt::format("boolean `{}`", v.boolean);
        default: break;
    }
    return std::string(v.kind_name());
}

bool invalid_type(const Value& v, std::string_view expected, std::string& error) {
    error = positioned(v.at, fmt::format("invalid type: {}, expected {}", found(v), expected));
    return false;
}

bool read_integer(const Value& v, std::string_view name, std::int64_t min, std::uint64_t max, std::int64_t& out,
                  std::string& error) {
    if (v.kind != Value::Kind::Integer) return invalid_type(v, name, error);
    bool fits = v.integer >= min && (v.integer < 0 || static_cast<std::uint64_t>(v.integer) <= max);
    if (!fits) {
        error = positioned(v.at, fmt::format("invalid value: integer `{}`, expected {}", v.integer, name));
        return false;
    }
    out = v.integer;
    return true;
}

std::string name_list(std::span<const std::string_view> names) {
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) out += fmt::format("{}`{}`", i ? ", " : "", names[i]);
    return out;
}

int read_enum(const Value& v, std::span<const std::string_view> names, std::string& error) {
    const std::string* name = nullptr;
    Position at = v.at;
    if (v.kind == Value::Kind::String) {
        name = &v.text;
    } else if (v.kind == Value::Kind::Table && v.entries.size() == 1) {
        name = &v.entries.front().key;
        at = v.entries.front().at;
    } else {
        error = positioned(v.at, "wanted string or table");
        return -1;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == *name) return static_cast<int>(i);
    error = positioned(at, fmt::format("unknown variant `{}`, expected {}", *name, name_list(names)));
    return -1;
}

bool read_record(const Value& table, const RecordInfo& info, void* out, std::string& error) {
    if (table.kind != Value::Kind::Table) return invalid_type(table, fmt::format("struct {}", info.name), error);
    std::bitset<64> seen;
    for (const auto& entry : table.entries) {
        std::size_t at = 0;
        while (at < info.fields.size() && info.fields[at].key != entry.key) ++at;
        if (at == info.fields.size()) {
            if (info.skip_unknown) continue;
            std::vector<std::string_view> keys;
            for (const auto& f : info.fields) keys.push_back(f.key);
            error = positioned(entry.at, fmt::format("unknown field `{}`, expected {}", entry.key, name_list(keys)));
            return false;
        }
        if (seen[at]) {
            error = positioned(entry.at, fmt::format("duplicate field `{}`", entry.key));
            return false;
        }
        seen.set(at);
        if (!info.fields[at].read(entry.get(), out, error)) return false;
    }
    for (std::size_t i = 0; i < info.fields.size(); ++i)
        if (info.fields[i].required && !seen[i]) {
            error = positioned(table.at, fmt::format("missing field `{}`", info.fields[i].key));
            return false;
        }
    return true;
}

}  // namespace torvane_toml::detail
