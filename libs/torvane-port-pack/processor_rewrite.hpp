// The rewrite of a structure mod's processor lists: each processor of a known
// foreign type replaced by processors the game runs, lithostitched containers
// rewritten inside, modular-compat processors resolved, rule tests renamed, and
// the mob data of spawners in the newer equipment form.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.hpp"
#include "platform/zip_archive.hpp"
#include "torvane-port-pack/worldgen_rules.hpp"

namespace torvane_port_pack::processors {

using worldgen::CountMap;

struct SpawnerMob {
    std::string name;
    double weight = 0;
    bool operator==(const SpawnerMob&) const = default;
};

// What the processors of one carried jar may refer to in that jar.
struct ProcessorContext {
    std::map<std::string, std::vector<SpawnerMob>> spawner_presets;
    // (namespace, vanilla key) of the loot swaps the mod's presets enable.
    std::set<std::pair<std::string, std::string>> enabled_swaps;
    std::map<std::string, json::Value> processor_lists;
    std::set<std::string> compat_mods;
};

// The jar's processor lists, spawner presets and enabled loot swaps; entries
// that cannot be read, are too large or are no JSON are passed over.
ProcessorContext build_processor_context(const platform::zip::Archive& jar);
// The mods the jar's modular-compat processors name that `accept` takes.
void add_compat_mods(ProcessorContext& context, const std::function<bool(std::string_view mod_id)>& accept);

// The game's spawner processor from a foreign one, its mobs and light rules.
json::Value spawner_mobs_processor(const json::Value& processor, json::Array mobs, std::optional<json::Value> rules);
// The rules of a spawner's light levels; `malformed` when a level is neither
// an integer nor an integer range.
struct LightRules {
    bool malformed = false;
    std::optional<json::Value> rules;
};
LightRules spawn_light_rules(const json::Value& processor);
// None when "normal_config" is no text.
std::optional<json::Value> trial_spawner_rule_processor(const json::Value& processor);
json::Value vault_rule_processor(const json::Value& processor, std::string_view loot_table);
// Armor and hand item lists and their drop chances become the "equipment"
// and "drop_chances" maps. True when the entity changed.
bool convert_mob_equipment(json::Value& entity);
// The equipment of the mobs of a trial spawner configuration's spawn potentials.
bool convert_spawn_potential_entities(json::Value& config);

// The processors that replace one of a known foreign type; none leaves it.
std::optional<json::Array> rewrite_processor(std::string_view type, const json::Value& processor,
                                             const ProcessorContext& context, CountMap& processors_carried,
                                             bool nested);
// The list with its processors rewritten, and whether anything changed.
std::pair<json::Array, bool> rewrite_processor_list(const json::Array& list, const ProcessorContext& context,
                                                    CountMap& processors_carried, bool nested);
// A lithostitched container in the form the game runs as it is.
bool accept_lithostitched_processor(const json::Value& processor);
// The nested processor lists of a lithostitched container, in their order.
std::vector<json::Value*> lithostitched_nested_lists(json::Value& processor);

// Calls `visit` on every processors value of a template pool or processor
// list file; true when a call changed something.
bool for_each_processor_ref(std::string_view kind, json::Value& file,
                            const std::function<bool(json::Value&)>& visit);
// The two visitors: processors rewritten, and rule tests given the game's types.
bool rewrite_processor_refs(json::Value& processors, const ProcessorContext& context, CountMap& processors_carried);
bool rename_rule_tests(json::Value& value, CountMap& rule_tests_carried);

// Removes the processors the game cannot run (neither vanilla, nor its own,
// nor an accepted lithostitched one), at every nested level, counting each.
bool prune_processor_list(json::Value& list, CountMap& processors_dropped);
bool keep_processor(const json::Value& processor, CountMap& processors_dropped);

}  // namespace torvane_port_pack::processors
