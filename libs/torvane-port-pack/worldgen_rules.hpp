// Small reading and building rules the world-generation steps share: which
// list entries count, nested processors, property texts, structure-set
// entries, and the structure sets a known worldgen mod adds to.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/record.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "platform/zip_archive.hpp"

namespace torvane_port_pack::worldgen {

// A structure id and its weight in a structure set.
using WeightedId = std::pair<std::string, std::uint32_t>;

// The texts of a list of pool ids; none when any element is no text or a tag.
std::optional<std::vector<std::string>> plain_pool_ids(const json::Array& pools);
// The "then" and "else" values of a condition processor, in their order.
std::vector<json::Value> condition_branches(const json::Value& processor);
// The inline "data" of each "processor_lists" entry (ids are left out).
std::vector<json::Value> random_processor_lists(const json::Value& processor);
// The ids of a tag's "values": texts, or the "id" of an object.
std::vector<std::string> tag_entry_ids(const json::Value& values);
// The ids of `ids` in "minecraft" or in `ns`.
std::vector<std::string> ids_in_namespace(const std::vector<std::string>& ids, std::string_view ns);
// The property=value pieces of a comma-separated text, each once.
std::set<std::pair<std::string, std::string>> state_property_pairs(std::string_view text);
json::Value structure_set_entry(std::string_view id, std::uint32_t weight);

std::vector<WeightedId> ctov_outpost_pool_ids(const std::vector<std::string_view>& kinds);
std::vector<WeightedId> ctov_village_pool_ids(const std::vector<std::pair<std::string_view, std::uint32_t>>& sizes);
const std::vector<std::string_view>& ctov_outpost_kinds();
const std::vector<std::string_view>& ctov_village_kinds();
const std::vector<std::pair<std::string_view, std::uint32_t>>& ctov_village_sizes();

struct StructureSetAddition {
    std::string name;
    std::string structure_set;
    std::vector<WeightedId> entries;
};
// What a worldgen mod of this namespace adds to vanilla structure sets.
std::vector<StructureSetAddition> known_structure_set_additions(std::string_view ns);

}  // namespace torvane_port_pack::worldgen

namespace torvane_port_pack::worldgen {

// Counts by name, in byte order.
using CountMap = std::map<std::string, std::uint64_t>;

// What the world-generation steps of one carried mod did, for its carry report.
struct WorldgenTypes {
    std::uint64_t mapped = 0;
    std::uint64_t block_states = 0;
    CountMap unsupported;
    CountMap rules_lost;
    CountMap processors_dropped;
    CountMap processors_carried;
    CountMap rule_tests_carried;
    CountMap added_to;
    CountMap modifiers_left;
};
using MappingSummary = WorldgenTypes;

inline void bump_count(CountMap& counts, std::string_view name, std::uint64_t by = 1) {
    counts[std::string(name)] += by;
}

}  // namespace torvane_port_pack::worldgen

namespace torvane_port_pack::worldgen {

// Converted piece-count entries by target structure id.
using PieceCounts = std::map<std::string, json::Array>;
// Member ids of structure-set tags, by tag id.
using StructureSetTags = std::map<std::string, std::vector<std::string>>;

// {"name", "required", "max", "min_depth"} of a piece-count entry; none without a piece name.
std::optional<json::Value> convert_piece_count(const json::Value& entry);
// Sets the structure's piece limits from `counts`; true when it did.
bool attach_piece_counts(std::string_view id, json::Value& structure, const PieceCounts& counts);
PieceCounts collect_piece_limits(const platform::zip::Archive& jar);
StructureSetTags collect_structure_set_tags(const platform::zip::Archive& jar);
// {"Name", "Properties"} block states become {"id", "properties"}, at any depth.
bool rename_block_state_keys(json::Value& value);
// The comma-separated pieces in byte order.
std::string sorted_csv(std::string_view text);

// Convention ("c") biome tag files of the archives in {folder}/loader, by path.
using LoaderBiomeTags = std::map<std::string, json::Value>;
LoaderBiomeTags read_loader_biome_tags(const std::filesystem::path& folder);
// Adds the paths of the "#c:" references anywhere in `value`; a path that is
// no plain one (it will name a file) is dropped.
void collect_convention_tag_refs(const json::Value& value, std::set<std::string>& refs);
// The referenced tags the loader defines, and the tags those refer to.
std::set<std::string> close_convention_tags(const std::set<std::string>& refs, const LoaderBiomeTags& tags);
// Path components of a-z, 0-9, "_", "-" and ".", none empty, "." or "..".
bool is_plain_resource_path(std::string_view path);

// A terrain adaptation of the accepted shape, or none (counted lost).
std::optional<json::Value> convert_terrain_adaptation(json::Value adaptation, CountMap& rules_lost);
// The terrain adaptation a structure gets when it has none of its own.
json::Value default_terrain_adaptation();
// The settings of yungsapi structures and pool elements the game does not
// take, counted; the values stay as they are. False when not yungsapi's.
bool note_yung_jigsaw_losses(std::string_view kind, const json::Value& structure, CountMap& rules_lost);
bool note_yung_element_losses(const json::Value& element, CountMap& rules_lost);

}  // namespace torvane_port_pack::worldgen

template <>
struct json::Describe<torvane_port_pack::worldgen::WorldgenTypes> {
    using R = torvane_port_pack::worldgen::WorldgenTypes;
    static constexpr std::string_view name = "WorldgenTypes";
    static constexpr std::array fields = {
        json::field<&R::mapped>("mapped", json::defaulted),
        json::field<&R::block_states>("block_states", json::defaulted),
        json::field<&R::unsupported>("unsupported", json::defaulted),
        json::field<&R::rules_lost>("rules_lost", json::defaulted),
        json::field<&R::processors_dropped>("processors_dropped", json::defaulted),
        json::field<&R::processors_carried>("processors_carried", json::defaulted),
        json::field<&R::rule_tests_carried>("rule_tests_carried", json::defaulted),
        json::field<&R::added_to>("added_to", json::defaulted),
        json::field<&R::modifiers_left>("modifiers_left", json::defaulted),
    };
};

namespace torvane_port_pack::worldgen {

// The summary as the carry report holds it, keys in their fixed order.
inline void write_worldgen_summary(const WorldgenTypes& summary, json::Writer& out) {
    json::Codec<WorldgenTypes>::write(out, summary);
}

}  // namespace torvane_port_pack::worldgen
