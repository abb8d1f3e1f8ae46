// The rules every carried data file goes through before its converters: which
// entries can be carried, the repair of comment-laden JSON, the mod's own tag
// files losing "replace", and the test for the 1.20-and-older folder layout.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace torvane_port_pack::carry {

// Why the entry cannot be carried, or nothing; `bytes` may be rewritten.
std::optional<std::string> normalise_data_file(std::string_view name, std::string& bytes);

// True when the jar's data folders mostly use the old, plural names.
bool uses_old_layout(std::span<const std::string> names);

// The one form the carry writes JSON in.
std::string pretty_json(const json::Value& value);

// Structural equality: same number kinds, floats as 64-bit, member order free.
bool json_equal(const json::Value& a, const json::Value& b);

// The value of a member, taken out with the last member moving into its
// place; none when `value` is no object or lacks it.
std::optional<json::Value> take_member(json::Value& value, std::string_view name);

}  // namespace torvane_port_pack::carry
