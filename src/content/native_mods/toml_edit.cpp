/*
 * Builds TOML values and edits a table's entries in place, with set and remove keeping the order
 * of the entries they don't touch.
 */
#include "native_mods/toml_edit.hpp"

#include <string>

namespace native_mods::toml_edit {

Toml string_value(std::string_view text) {
    Toml value;
    value.kind = Toml::Kind::String;
    value.text = std::string(text);
    return value;
}

Toml bool_value(bool on) {
    Toml value;
    value.kind = Toml::Kind::Boolean;
    value.boolean = on;
    return value;
}

Toml array_value(std::vector<Toml> items) {
    Toml value;
    value.kind = Toml::Kind::Array;
    value.items = std::move(items);
    return value;
}

// Points into the table, so adding or removing entries can leave it dangling. Each entry must hold
// a value.
Toml* member(Toml& table, std::string_view key) {
    for (auto& entry : table.entries)
        if (entry.key == key) return &entry.value.front();
    return nullptr;
}

Toml& set(Toml& table, std::string_view key, Toml value) {
    // A replaced key keeps its position; a new one goes to the end.
    if (Toml* existing = member(table, key)) return *existing = std::move(value);
    torvane_toml::Entry entry;
    entry.key = std::string(key);
    entry.value.push_back(std::move(value));
    table.entries.push_back(std::move(entry));
    return table.entries.back().value.front();
}

// False means the key wasn't there.
bool remove(Toml& table, std::string_view key) {
    const auto before = table.entries.size();
    std::erase_if(table.entries, [&](const torvane_toml::Entry& e) { return e.key == key; });
    return table.entries.size() != before;
}

}  // namespace native_mods::toml_edit
