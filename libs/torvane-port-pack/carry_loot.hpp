// Loot tables, loot conditions, entity predicates and advancements rewritten
// from the Java Edition form into the one the game reads. Every converter
// works in place and leaves what it does not know alone.
#pragma once

#include <string_view>

#include "json/value.hpp"

namespace torvane_port_pack::carry {

// An object without "type" but with `key` has that member renamed "type".
void rename_key_to_type(json::Value& value, std::string_view key);

void convert_loot_condition(json::Value& condition);
void convert_entity_predicate(json::Value& predicate);
// True when an enter-block criterion was given "blocks".
bool upgrade_advancement(json::Value& advancement);

// Any loot object: a table, a pool, an entry or a function.
void convert_loot_table(json::Value& value);
// An uniform or binomial range gets its type, at every level.
void upgrade_number_provider(json::Value& value);
// "minecraft:chain" becomes "minecraft:iron_chain" wherever it is a value.
bool rename_chain_values(json::Value& value);

}  // namespace torvane_port_pack::carry
