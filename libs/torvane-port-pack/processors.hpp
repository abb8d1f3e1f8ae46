// Builders of the processors that replace a structure mod's own: rules that
// write fixed block-entity data into every vault or trial spawner state, the
// mob entries of spawner processors, and nested processor-list references.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.hpp"

namespace torvane_port_pack::processors {

// One block state's properties, by name.
using StateProperties = std::map<std::string, std::string>;
// Property names with their values, in the order the states vary (first slowest).
using PropertyTable = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Each state once per value of the property, set to that value.
std::vector<StateProperties> expand_block_states(const std::vector<StateProperties>& states,
                                                 const std::pair<std::string, std::vector<std::string>>& property);
// Every combination of the table's values, the first property varying slowest.
std::vector<StateProperties> expand_block_states(const PropertyTable& table);

// The vault's and the trial spawner's states and the block-entity keys their
// rules remove.
const PropertyTable& vault_properties();
const PropertyTable& trial_spawner_properties();
std::span<const std::string_view> vault_removed_keys();
std::span<const std::string_view> trial_spawner_removed_keys();

// One `minecraft:rule` rule per state, each writing a copy of `data`.
json::Array trial_spawner_rules(const std::vector<StateProperties>& states, std::string_view block,
                                std::span<const std::string_view> remove, const json::Value& data);
// One rule per state, with the loot table and key of the foreign processor,
// the ominous ones where the state is ominous.
json::Array vault_rules(const std::vector<StateProperties>& states, std::string_view block,
                        std::span<const std::string_view> remove, const json::Value& processor,
                        std::string_view loot_table);

// {"entity": {...nbt, "id"}, "weight": w} from a weighted entity; none when it
// names no entity or has no numeric weight.
std::optional<json::Value> spawner_mob_entry(const json::Value& entry);
json::Value table_mob_entry(std::string_view entity, double weight);

// The processors one element of a nested processor-list reference stands for;
// none when it cannot be resolved (tags are not).
std::optional<json::Array> resolve_processor_list_ref(const json::Value& reference,
                                                      const std::map<std::string, json::Value>& lists);

}  // namespace torvane_port_pack::processors
