// The exports stage: everything a run writes into the prepared data folder,
// its jobs run side by side on the pool, and the resource list whose stamps
// let the next run redo only what changed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/archive.hpp"
#include "torvane-prepare/asset_index.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/run.hpp"

namespace torvane_prepare {

// The number the resource list opens with.
inline constexpr int resource_list_schema = 7;

// Output files whose digests one stamp records, in this order; made on first
// use, since lists at namespace scope are built at every start of every command.
const std::vector<std::string>& motion_files();
const std::vector<std::string>& health_files();
const std::vector<std::string>& render_files();

// The source stamps the jobs compare with the last run.
struct SourceStamps {
    pyjson::Value model_state, collision, motion, health, render, command_registries;
};
base::Result<SourceStamps> source_stamps(const Run& run);

// Block tags equal in both jars, block-tags.json, the jobs, the biome data
// and last torvane-resources.json; the first failure ends it.
base::Result<void> run_exports_stage(Run& run);

// Each named output of out to its SHA-256, in order.
base::Result<pyjson::Value> files_stamp(const Run& run, const std::vector<std::string>& names);

// The jobs of the stage, each returning its (stamp key, stamp) pairs.
base::Result<pool::StepOutput> facts_job(Run& run, const SourceStamps& stamps, const pyjson::Value& block_tags,
                                         bool block_data_own_job);
base::Result<pool::StepOutput> model_exports_job(Run& run, const SourceStamps& stamps);
base::Result<pool::StepOutput> item_exports_job(Run& run);
// The client jar's assets and data, the client groups and the world
// generator's references: "data_version" and "resource_files".
base::Result<pool::StepOutput> assets_job(Run& run);
// The jar's assets/, data/ and pack.png copied below `out` (each skipped when
// the asset index has it in place, or the file there has its size and CRC);
// the number of such entries. A name climbing out of `out` is refused. With
// `stamps`, the file where the copy keeps each file's stamp with its entry's
// CRC-32, a file that still shows its stamp is in place without being read.
base::Result<std::size_t> copy_client_resources(const Archive& jar, const std::filesystem::path& out,
                                                AssetIndex* index,
                                                const std::optional<std::filesystem::path>& stamps = std::nullopt);
// The world generator's block data on its own worker slot.
base::Result<pool::StepOutput> block_exports_job(Run& run);

// worldgen/blocks: six block-behaviour files, ready-made or exported and
// stamped, and the structure-block export.
base::Result<void> write_block_data(Run& run, Slot slot);
// Whether a work folder's stamp.json holds these inputs and the outputs' digests.
// `known`: the outputs' digests kept by stamp (`remembered_digest`).
bool stamp_is_fresh(const std::filesystem::path& stamp, const pyjson::Value& inputs,
                    const std::vector<std::filesystem::path>& outputs, StampTable* known = nullptr);
base::Result<void> write_stamp(const std::filesystem::path& stamp, const pyjson::Value& inputs,
                               const std::vector<std::filesystem::path>& outputs, StampTable* known = nullptr);
// Changing this makes every block-data stamp stale.
inline constexpr std::string_view block_data_preparer =
    "7c1f2b9e4d6a8053c1e7f9a2b4d6e8f0a1c3e5f7092b4d6f8a0c2e4f6a8b0d2e";

// worldgen/block_flags.json, then the biome parameter tables or the presets.
base::Result<void> write_biome_data(Run& run);
// The ".json" entries of a folder not starting with ".", in path order; "{path}: {error}".
base::Result<std::vector<std::filesystem::path>> json_files(const std::filesystem::path& folder);

}  // namespace torvane_prepare
