// Lithostitched world-generation data in vanilla or the game's own forms:
// template pool elements unwrapped, its jigsaw structures, worldgen modifiers
// turned into additions, and the NeoForge conditions that guard them.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "json/value.hpp"
#include "torvane-port-pack/worldgen_rules.hpp"

namespace torvane_port_pack::lithostitched {

using IsLoaded = std::function<bool(std::string_view mod_id)>;

// True when the element was lithostitched's (kept, or replaced by its delegate).
bool map_lithostitched_element(json::Value& element, worldgen::CountMap& rules_lost);
// False when `structure` is no lithostitched jigsaw of a structure file.
bool map_lithostitched_jigsaw(std::string_view kind, json::Value& structure, worldgen::CountMap& rules_lost);

struct Addition {
    // "template_pool" or "processor_list": how the addition is treated further.
    std::string kind;
    json::Value value;
};
// The addition a worldgen modifier stands for; none leaves it, counted in
// `modifiers_left` under its reason.
std::optional<Addition> convert_worldgen_modifier(const json::Value& modifier, const IsLoaded& is_loaded,
                                                  worldgen::MappingSummary& summary);
bool neoforge_condition_holds(const json::Value& condition, const IsLoaded& is_loaded);
// The first of `keys` whose value is an integer of the signed 64-bit range.
std::optional<std::int64_t> first_integer_of(std::initializer_list<std::string_view> keys, const json::Value& value);

}  // namespace torvane_port_pack::lithostitched
