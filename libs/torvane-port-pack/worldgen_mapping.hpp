// World-generation files of structure mods mapped to vanilla types and the
// game's own keys: structures, structure-set placements and template pools,
// with block states, chains and processors brought into the game's form.
#pragma once

#include <string_view>

#include "json/value.hpp"
#include "torvane-port-pack/worldgen_rules.hpp"

namespace torvane_port_pack::worldgen {

// True when anything in `file` changed; `kind` is its folder below worldgen/.
bool map_worldgen_file(std::string_view kind, json::Value& file, WorldgenTypes& summary, const StructureSetTags& tags);
// The type mapping alone; counts the file in `mapped` when it changed it.
bool map_worldgen_types(std::string_view kind, json::Value& file, WorldgenTypes& summary, const StructureSetTags& tags);
void count_unsupported(CountMap& unsupported, std::string_view type);

// Placements of structure sets.
bool map_config_key_placement(json::Value& placement, CountMap& rules_lost);
void scale_spread_spacing(json::Value& placement, CountMap& rules_lost);
void map_exclusion_zone(json::Value& placement, const StructureSetTags& tags, CountMap& rules_lost);

// Jigsaw structures of other mods.
json::Value build_piece_limited(json::Value& structure, std::string_view library);
// False when `type` is none of the jigsaw types handled here.
bool map_jigsaw_structure(json::Value& structure, std::string_view type, CountMap& rules_lost);

}  // namespace torvane_port_pack::worldgen
