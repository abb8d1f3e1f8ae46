/*
 * Turns a value tree into TOML text by walking it recursively, with one output string and one key
 * path passed by reference through the whole walk. Each table writes its plain values as key lines
 * first and only then goes into its sub-tables and arrays of tables, because in TOML a key line
 * belongs to the last header above it. Whatever cannot stand under a header is written inline, on
 * the key's own line. Keys are sorted at each level, so two trees that differ only in key order
 * give the same text.
 */
#include "toml/writer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace torvane_toml {
namespace {

// The empty check is needed because all_of is true for an empty range, and TOML wants an empty key
// quoted. Ranges are compared by hand so that the locale plays no part.
bool bare_key(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

std::string basic_string_text(std::string_view text, ShortEscapes short_escapes) {
    const auto short_form = [short_escapes](unsigned char c) -> std::string_view {
        if (short_escapes == ShortEscapes::None) return {};
        switch (c) {
            case '\t': return "\\t";
            case '\n': return "\\n";
            case '\r': return "\\r";
            case '\b': return short_escapes == ShortEscapes::All ? "\\b" : "";
            case '\f': return short_escapes == ShortEscapes::All ? "\\f" : "";
            default: return {};
        }
    };
    std::string out = "\"";
    // The bytes must be unsigned: as signed chars, those from 0x80 up would be negative, pass the
    // c < 0x20 test and be escaped. As it is they are copied unchanged, so UTF-8 text stays
    // readable.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (const auto escape = short_form(c); !escape.empty()) {
            out += escape;
        } else if (c < 0x20 || c == 0x7f) {
            out += fmt::format("\\u{:04X}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}

namespace {

std::string key_text(std::string_view key) { return bare_key(key) ? std::string(key) : basic_string_text(key); }

std::string path_text(const std::vector<std::string>& path) {
    std::string out;
    // Each part is quoted by itself, so a dot inside a key is no separator: a and b.c give
    // a."b.c". An empty key adds two quotes, so the text is empty only before the first part.
    for (const auto& part : path) out += (out.empty() ? "" : ".") + key_text(part);
    return out;
}

// An empty array is not one: with no element there would be no [[...]] header and the key would
// vanish, so it is written inline as []. An array that mixes tables with other values is inline
// too.
bool is_table_array(const Value& value) {
    return value.kind == Value::Kind::Array && !value.items.empty() &&
           std::all_of(value.items.begin(), value.items.end(), [](const Value& v) { return v.kind == Value::Kind::Table; });
}

bool goes_under_header(const Value& value) { return value.kind == Value::Kind::Table || is_table_array(value); }

// The pointers lead into the table's own entries, so the table must stay alive and unchanged while
// they are used.
std::vector<const Entry*> sorted(const Value& table) {
    std::vector<const Entry*> entries;
    for (const auto& entry : table.entries) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) { return a->key < b->key; });
    return entries;
}

std::string float_text(double number) {
    // NaN and infinity go first, since their names hold neither "." nor "e" and would get ".0"
    // added.
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
    std::string text = fmt::format("{}", number);
    // Without a fraction or exponent TOML would read an integer: 3.0 is formatted as "3" and
    // becomes "3.0", while "1e+30" stays.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

std::string inline_value(const Value& value);

std::string inline_table(const Value& table) {
    std::string out = "{";
    bool first = true;
    for (const auto* entry : sorted(table)) {
        out += (first ? " " : ", ") + key_text(entry->key) + " = " + inline_value(entry->get());
        first = false;
    }
    return out + (first ? "}" : " }");
}

std::string inline_value(const Value& value) {
    switch (value.kind) {
        case Value::Kind::String: return basic_string_text(value.text);
        // A wide integer has 0 in `integer`; its digits are in `text`.
        case Value::Kind::Integer: return value.wide != Value::Wide::No ? value.text : std::to_string(value.integer);
        case Value::Kind::Float: return float_text(value.number);
        case Value::Kind::Boolean: return value.boolean ? "true" : "false";
        case Value::Kind::Date:
        case Value::Kind::Time:
        case Value::Kind::DateTime: return value.text;
        case Value::Kind::Array: {
            std::string out = "[";
            for (std::size_t i = 0; i < value.items.size(); ++i)
                out += (i ? ", " : "") + inline_value(value.items[i]);
            return out + "]";
        }
        case Value::Kind::Table: return inline_table(value);
    }
    return {};
}

// `path` holds the keys from the root to this table and is the same again on return. An array
// element always gets its [[...]] line, as that line is what starts a new element. A table a that
// only holds a table b with x = 1 gives [a.b] and x = 1, without [a].
void write_table(const Value& table, std::vector<std::string>& path, bool header, bool array_element, std::string& out) {
    const auto entries = sorted(table);
    const bool has_plain = std::any_of(entries.begin(), entries.end(), [](const Entry* e) { return !goes_under_header(e->get()); });
    // A table that only holds tables needs no header of its own, unless it is empty.
    if (header && (array_element || has_plain || entries.empty()))
        out += (out.empty() ? "" : "\n") + (array_element ? "[[" + path_text(path) + "]]" : "[" + path_text(path) + "]") + "\n";
    for (const auto* entry : entries)
        if (!goes_under_header(entry->get())) out += key_text(entry->key) + " = " + inline_value(entry->get()) + "\n";
    for (const auto* entry : entries) {
        const Value& value = entry->get();
        if (!goes_under_header(value)) continue;
        path.push_back(entry->key);
        if (value.kind == Value::Kind::Table) {
            write_table(value, path, true, false, out);
        } else {
            for (const auto& element : value.items) write_table(element, path, true, true, out);
        }
        path.pop_back();
    }
}

}  // namespace

std::string write_document(const Value& table) {
    std::string out;
    std::vector<std::string> path;
    write_table(table, path, false, false, out);
    return out;
}

}  // namespace torvane_toml
