/*
 * Bundles one group of worldgen resources into a compact JSON file, after checking that the server
 * and client jars hold the same entries for it.
 */
#include <fmt/format.h>

#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/jobs.hpp"

namespace torvane_prepare {

// The array size must match the rows: a missing row would compile and leave a last group with
// empty names.
const std::array<ReferenceGroup, 19> reference_groups = {{
    {"noises", "worldgen/noise"},
    {"densities", "worldgen/density_function"},
    {"rules", "worldgen/material_rule"},
    {"conditions", "worldgen/material_condition"},
    {"settings", "worldgen/noise_settings"},
    {"carvers", "worldgen/carver"},
    {"biomes", "worldgen/biome"},
    {"world_presets", "worldgen/world_preset"},
    {"features", "worldgen/feature"},
    {"placed_features", "worldgen/placed_feature"},
    {"state_providers", "worldgen/block_state_provider"},
    {"biome_tags", "tags/worldgen/biome"},
    {"feature_tags", "tags/worldgen/feature"},
    {"block_tags", "tags/block"},
    {"fluid_tags", "tags/fluid"},
    {"processor_lists", "worldgen/processor_list"},
    {"template_pools", "worldgen/template_pool"},
    {"structures", "worldgen/structure"},
    {"structure_sets", "worldgen/structure_set"},
}};

base::Result<std::filesystem::path> write_reference_group(const Archive& server_jar, const Archive& client_jar,
                                             const ReferenceGroup& group, const std::filesystem::path& bundle) {
    // The closing slash keeps "worldgen/noise" from also taking in the entries of
    // "worldgen/noise_settings".
    const auto prefix = fmt::format("data/minecraft/{}/", group.folder);
    TORVANE_TRY_ASSIGN(const auto server, read_jar_resources(server_jar, prefix));
    const auto disagree = [&] {
        return base::fail(fmt::format("Reference worldgen resources disagree: {}", group.folder));
    };
    // Two empty sets would compare equal, so an empty server side is refused first.
    if (server.as_object()->empty()) return disagree();
    TORVANE_TRY_ASSIGN(const auto client, read_jar_resources(client_jar, prefix));
    // The values are unparsed text, so even a difference in white space between the jars counts as
    // disagreement.
    if (!server.eq(client)) return disagree();
    const auto file = bundle / fmt::format("{}.json", group.output);
    TORVANE_TRY(write_text_if_changed(file, pyjson::dumps(server, pyjson::COMPACT)));
    return file;
}

}  // namespace torvane_prepare
