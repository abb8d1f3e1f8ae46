// The rest of the world generator's bundle once every job has ended: one
// flag pair per block state, and the multi-noise biome parameter tables (or
// the ready-made presets when no tables were generated).
#include <system_error>
#include <unordered_set>

#include <fmt/format.h>

#include "base/text.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/routines.hpp"
#include "torvane-prepare/stage.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

namespace {

base::Result<void> remove_entry(const fs::path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    if (error) return base::fail(base::file_error(path, error.value()));
    return {};
}

// `folder` left holding exactly a copy of each of `files`: what it holds
// besides them is removed, and a copy already equal is not written again.
base::Result<void> mirror_files(const std::vector<fs::path>& files, const fs::path& folder) {
    std::unordered_set<std::string> kept;
    for (const auto& file : files) kept.insert(file.filename().native());
    TORVANE_TRY_ASSIGN(auto entries, entry_paths(folder));
    for (const auto& entry : entries) {
        std::error_code error;
        const bool plain_file = fs::symlink_status(entry, error).type() == fs::file_type::regular;
        if (!plain_file || !kept.contains(entry.filename().native())) TORVANE_TRY(remove_entry(entry));
    }
    for (const auto& file : files) TORVANE_TRY(copy_if_changed(file, folder / file.filename()));
    return {};
}

}  // namespace

base::Result<void> empty_folder(const fs::path& folder) {
    TORVANE_TRY(mkdir(folder));
    TORVANE_TRY_ASSIGN(auto entries, entry_paths(folder));
    for (const auto& entry : entries) TORVANE_TRY(remove_entry(entry));
    return {};
}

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
        TORVANE_TRY_ASSIGN(auto files, json_files(source));
        TORVANE_TRY(mirror_files(files, tables));
        if (entry_exists(worldgen / "presets.json")) TORVANE_TRY(remove_entry(worldgen / "presets.json"));
        return {};
    }
    const fs::path presets = run.local() / "rust-material-stage-parity/presets.json";
    if (!entry_exists(presets)) return base::fail("No multi-noise biome parameter tables; run the data generator reports");
    TORVANE_TRY(torvane_prepare::copy_file(presets, worldgen / "presets.json"));
    return empty_folder(tables);
}

}  // namespace torvane_prepare
