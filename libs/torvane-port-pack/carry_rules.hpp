// Small rules the carry and the vanilla facts share.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/value.hpp"

namespace torvane_port_pack::carry {

// The "item" values of a list of {"item": …} objects; none when any element
// is anything else.
std::optional<json::Array> unwrap_item_list(const json::Array& list);

// Each tag with the plain entries it reaches, its own first, then those of
// the tags it names, the last named first; every tag is expanded once.
std::vector<std::pair<std::string, std::vector<std::string>>> flatten_tags(
    const std::map<std::string, std::vector<std::string>>& tags);

// "minecraft:generic.x" and "minecraft:player.x" attribute types lose the prefix.
void rename_attribute_types(json::Array& modifiers);

}  // namespace torvane_port_pack::carry
