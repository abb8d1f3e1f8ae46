// The one source that includes toml++; everything else sees our own tree.
#define TOML_HEADER_ONLY 0
#define TOML_IMPLEMENTATION 1
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#define TOML_ENABLE_WINDOWS_COMPAT 0
#define TOML_MAX_NESTED_VALUES 64
#include <toml++/toml.h>

#include <algorithm>

#include <fmt/format.h>

#include "toml/value.hpp"

namespace torvane_toml {

namespace {

Position position_of(const toml::source_region& region) {
    return {static_cast<std::uint32_t>(region.begin.line), static_cast<std::uint32_t>(region.begin.column)};
}

bool before(Position a, Position b) { return a.line != b.line ? a.line < b.line : a.column < b.column; }

std::string written(const toml::node& node) {
    std::string out;
    if (auto d = node.as_date()) {
        const auto& v = d->get();
        out = fmt::format("{:04}-{:02}-{:02}", v.year, v.month, v.day);
    } else if (auto t = node.as_time()) {
        const auto& v = t->get();
        out = fmt::format("{:02}:{:02}:{:02}", v.hour, v.minute, v.second);
    } else if (auto dt = node.as_date_time()) {
        const auto& v = dt->get();
        out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", v.date.year, v.date.month, v.date.day, v.time.hour,
                          v.time.minute, v.time.second);
    }
    return out;
}

bool convert(const toml::node& node, Value& out, int depth, std::string& error) {
    out.at = position_of(node.source());
    if (depth > max_depth) {
        error = positioned(out.at, "nested too deeply");
        return false;
    }
    switch (node.type()) {
        case toml::node_type::string: out.kind = Value::Kind::String; out.text = node.as_string()->get(); break;
        case toml::node_type::integer: out.kind = Value::Kind::Integer; out.integer = node.as_integer()->get(); break;
        case toml::node_type::floating_point:
            out.kind = Value::Kind::Float;
            out.number = node.as_floating_point()->get();
            break;
        case toml::node_type::boolean: out.kind = Value::Kind::Boolean; out.boolean = node.as_boolean()->get(); break;
        case toml::node_type::date: out.kind = Value::Kind::Date; out.text = written(node); break;
        case toml::node_type::time: out.kind = Value::Kind::Time; out.text = written(node); break;
        case toml::node_type::date_time: out.kind = Value::Kind::DateTime; out.text = written(node); break;
        case toml::node_type::array: {
            out.kind = Value::Kind::Array;
            for (const auto& item : *node.as_array()) {
                out.items.emplace_back();
                if (!convert(item, out.items.back(), depth + 1, error)) return false;
            }
            break;
        }
        case toml::node_type::table: {
            out.kind = Value::Kind::Table;
            for (const auto& [key, value] : *node.as_table()) {
                Entry entry;
                entry.key = std::string(key.str());
                entry.at = position_of(key.source());
                entry.value.emplace_back();
                if (!convert(value, entry.value.back(), depth + 1, error)) return false;
                out.entries.push_back(std::move(entry));
            }
            // toml++ keeps keys sorted; the layer reports faults in document order.
            std::stable_sort(out.entries.begin(), out.entries.end(),
                             [](const Entry& a, const Entry& b) { return before(a.at, b.at); });
            break;
        }
        case toml::node_type::none: break;
    }
    return true;
}

}  // namespace

std::string positioned(Position at, std::string_view message) {
    return fmt::format("line {} column {}: {}", at.line, at.column, message);
}

const Value* Value::find(std::string_view key) const {
    for (const auto& e : entries)
        if (e.key == key) return &e.get();
    return nullptr;
}

std::string_view Value::kind_name() const {
    switch (kind) {
        case Kind::String: return "string";
        case Kind::Integer: return "integer";
        case Kind::Float: return "float";
        case Kind::Boolean: return "boolean";
        case Kind::Date:
        case Kind::Time:
        case Kind::DateTime: return "datetime";
        case Kind::Array: return "array";
        case Kind::Table: break;
    }
    return "table";
}

platform::Result<Value> parse(std::string_view text) {
    toml::parse_result result = toml::parse(text);
    if (!result) {
        const auto& e = result.error();
        return platform::fail(positioned(position_of(e.source()), e.description()));
    }
    Value root;
    std::string error;
    if (!convert(result.table(), root, 0, error)) return platform::fail(std::move(error));
    root.at = {1, 1};
    return root;
}

}  // namespace torvane_toml
