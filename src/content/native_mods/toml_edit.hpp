// Small edits of TOML documents that the build rewrites: values made, members found,
// set in place or removed. Private to the module.
#pragma once

#include <string_view>
#include <vector>

#include "toml/value.hpp"

namespace native_mods::toml_edit {

using Toml = torvane_toml::Value;

Toml string_value(std::string_view text);
Toml bool_value(bool on);
Toml array_value(std::vector<Toml> items = {});
inline Toml table_value() { return Toml{}; }

Toml* member(Toml& table, std::string_view key);
// Sets `key`, replacing the value in place or adding it at the end.
Toml& set(Toml& table, std::string_view key, Toml value);
bool remove(Toml& table, std::string_view key);

}  // namespace native_mods::toml_edit
