// The rest of the world generator's bundle once every job has ended: one
// flag pair per block state, and the multi-noise biome parameter tables (or
// the ready-made presets when no tables were generated).
#include <fmt/format.h>

#include "base/text.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/routines.hpp"
#include "torvane-prepare/stage.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

base::Result<std::vector<fs::path>> json_files(const fs::path& folder) {
    TORVANE_TRY_ASSIGN(auto files, filtered_entry_paths(folder, is_json_file_name));
    sort_paths(files);
    return files;
}

base::Result<void> write_biome_data(Run& run) {
    TORVANE_TRY_ASSIGN(auto facts, read_json(run.out() / "facts.json"));
    const pyjson::Value* states = facts.get("states");
    if (!states || !states->as_array()) return base::fail("facts.json has no states");
    pyjson::Array flags;
    for (const auto& state : *states->as_array()) {
        const pyjson::Array* values = state.as_array();
        if (!values || values->size() < 3) return base::fail("A block state in facts.json is short");
        flags.push_back(pyjson::Value(pyjson::Array{(*values)[1], (*values)[2]}));
    }
    const fs::path worldgen = run.out() / "worldgen";
    TORVANE_TRY(mkdir(worldgen));
    TORVANE_TRY(write_text_if_changed(worldgen / "block_flags.json", pyjson::dumps(pyjson::Value(std::move(flags)), pyjson::COMPACT)));
    const fs::path tables = worldgen / "biome_parameters";
    TORVANE_TRY(mkdir(tables));

    for (const fs::path& source : {run.out() / "biome-parameters", run.local() / "datagen/out/reports/biome_parameters/minecraft"}) {
        if (!entry_exists(source / "overworld.json")) continue;
        // Tables and presets an earlier run left stay: only what the source holds is written.
        TORVANE_TRY_ASSIGN(auto files, json_files(source));
        for (const auto& file : files) TORVANE_TRY(copy_if_changed(file, tables / file.filename()));
        return {};
    }
    const fs::path presets = run.local() / "rust-material-stage-parity/presets.json";
    if (!entry_exists(presets)) return base::fail("No multi-noise biome parameter tables; run the data generator reports");
    return torvane_prepare::copy_file(presets, worldgen / "presets.json");
}

}  // namespace torvane_prepare
