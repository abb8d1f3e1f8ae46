// The client jar's own resources copied into the prepared folder (what the
// asset index already has in place is left alone), the client groups, and
// the world generator's references: the server's structure templates and one
// file per world-generation folder, which both jars must hold alike.
#include <chrono>

#include <fmt/format.h>

#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/walk.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/asset_index.hpp"
#include "torvane-prepare/stage.hpp"
#include "torvane-prepare/stamp_table.hpp"
#include "torvane-prepare/text.hpp"
#include "torvane-prepare/unflushed_copy.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

namespace {

base::Result<void> flush_file_system(const fs::path& folder) {
    TORVANE_TRY_ASSIGN(auto opened, platform::Folder::open(folder, true));
    return opened.sync_file_system();
}


bool copied_from_client(std::string_view name) {
    if (name.ends_with('/')) return false;
    return name.starts_with("assets/") || name.starts_with("data/") || name == "pack.png";
}

struct ClientCopy {
    pyjson::Value version;
    std::size_t resource_files = 0;
};

base::Result<ClientCopy> copy_client(Run& run) {
    const Log log = [&run](std::string_view line) { run.log(std::string(line)); };
    auto index = load_asset_index(run.root(), run.out(), run.minecraft_dir(), run.vanilla_paths(), log);
    ClientCopy copy;
    {
        TORVANE_TRY_ASSIGN(auto jar, run.client_archive());
        TORVANE_TRY_ASSIGN(auto version_text, read_entry_text(*jar, "version.json"));
        TORVANE_TRY_ASSIGN(copy.version, pyjson::parse_document(version_text));
        TORVANE_TRY_ASSIGN(copy.resource_files, copy_client_resources(*jar, run.out(), index ? &*index : nullptr,
                                                                      run.local() / client_copy_stamps_name));
    }
    import_client_groups(index, log);
    return copy;
}

// Where the reference bundle keeps its inputs' and outputs' stamps.
constexpr std::string_view reference_stamps = "worldgen.stamps";

// The bundle follows from the two jars alone: while both keep their stamps
// and its files keep theirs, there is nothing to read or compare.
base::Result<void> write_references(Run& run) {
    const fs::path bundle = run.out() / "worldgen";
    KeptWork kept(run.local() / reference_stamps, fmt::format("worldgen 1 {}", bundle.native()),
                  {run.server_jar(), run.client_jar()});
    if (kept.holds()) return {};
    TORVANE_TRY(mkdir(bundle));
    TORVANE_TRY_ASSIGN(auto server, run.server_archive());
    TORVANE_TRY_ASSIGN(auto client, run.client_archive());
    std::vector<std::string_view> structures;
    for (const auto& entry : server->entries())
        if (entry.name.starts_with(structure_prefix) && entry.name.ends_with(".nbt")) structures.push_back(entry.name);
    TORVANE_TRY_ASSIGN(const auto templates, pool::map(structures, [&](std::string_view name) {
        return copy_structure(*server, name, bundle);
    }));
    const std::vector<ReferenceGroup> groups(reference_groups.begin(), reference_groups.end());
    TORVANE_TRY_ASSIGN(const auto files, pool::map(groups, [&](const ReferenceGroup& group) {
        return write_reference_group(*server, *client, group, bundle);
    }));
    for (const auto& file : templates) kept.wrote(file);
    for (const auto& file : files) kept.wrote(file);
    kept.keep();
    return {};
}

}  // namespace

base::Result<std::size_t> copy_client_resources(const Archive& jar, const fs::path& out, AssetIndex* index,
                                                const std::optional<fs::path>& stamps) {
    std::size_t resource_files = 0;
    std::vector<const ArchiveEntry*> planned;
    std::vector<EntryCopy> entries;
    for (const auto& entry : jar.entries()) {
        if (!copied_from_client(entry.name)) continue;
        TORVANE_TRY_ASSIGN(auto relative, require_relative(fs::path(entry.name), "Invalid resource path"));
        ++resource_files;
        if (index) {
            TORVANE_TRY_ASSIGN(const bool in_place, index->in_place(entry.name));
            if (in_place) continue;
        }
        entries.push_back({entry.name, out / relative, planned.size()});
        planned.push_back(&entry);
    }
    const auto groups = group_by_lower_name(std::move(entries));
    // The note of an earlier copy's unflushed files: from another boot, its
    // stamps may describe files the disk never got, so every file is read.
    const std::optional<fs::path> note_file =
        stamps ? std::optional(stamps->parent_path() / unflushed_note_name) : std::nullopt;
    const auto note = note_file ? read_unflushed_note(*note_file) : std::nullopt;
    const bool lost_boot = note && from_another_boot(*note);
    StampTable known = stamps && !lost_boot ? StampTable::load(*stamps, out.native()) : StampTable(out.native());
    std::vector<std::optional<FileStamp>> seen(planned.size());
    const auto boot = platform::boot_id();
    std::optional<StraightWrites> straight;
    if (note_file && boot) straight.emplace(*note_file, UnflushedNote{*boot, jar.path(), out});
    // Thousands of small files. A name nobody has taken yet gets its file
    // straight, unflushed, under the note above. One that replaces a file is
    // staged on the pool's threads without a flush each, then the file
    // system flushed once before any rename, so it is on the disk before it
    // takes its name. A rename a crash loses leaves the old file (or none)
    // and a temporary the next run sweeps away; the completion marker's own
    // flush comes after all of them.
    TORVANE_TRY_ASSIGN(auto staged, pool::map(groups, [&](const EntryGroup& group) {
        return stage_entry_group(jar, group, stamps ? &known : nullptr, seen, straight ? &*straight : nullptr);
    }));
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < staged.size(); ++i)
        if (!staged[i].empty()) changed.push_back(i);
    if (!changed.empty()) {
        TORVANE_TRY(flush_file_system(out));
        TORVANE_TRY(pool::map(changed, [&](std::size_t i) -> base::Result<Done> {
            for (auto& entry : staged[i]) {
                TORVANE_TRY_ASSIGN(const auto placed, std::move(entry.copy).commit());
                if (stamps) seen[entry.at] = file_stamp(placed);
            }
            return Done{};
        }));
    }
    if (stamps) {
        for (std::size_t at = 0; at < planned.size(); ++at)
            if (seen[at]) known.put(planned[at]->name, *seen[at], crc_text(planned[at]->crc));
        // Only a saving: without the table the next run reads the files again.
        if (known.changed() || lost_boot) (void)known.save(*stamps);
    }
    // Every file read back from the disk and the replaced ones flushed:
    // nothing of the noted copy is waiting any more.
    if (lost_boot && !(straight && straight->used())) {
        TORVANE_TRY(platform::remove_file(*note_file));
        TORVANE_TRY(platform::sync_folder(note_file->parent_path()));
    }
    return resource_files;
}

base::Result<pool::StepOutput> assets_job(Run& run) {
    run.tick();
    run.log("Copying the client's assets and data");
    const auto copy_start = std::chrono::steady_clock::now();
    TORVANE_TRY_ASSIGN(ClientCopy copy, copy_client(run));
    run.log(fmt::format("Copied the client's assets and data{}", took(copy_start)));

    run.log("Writing the world generator's bundle");
    const auto bundle_start = std::chrono::steady_clock::now();
    TORVANE_TRY(write_references(run));
    run.log(fmt::format("Wrote the world generator's bundle{}", took(bundle_start)));

    const pyjson::Value* world_version = copy.version.get("world_version");
    if (!world_version) return base::fail("version.json has no world_version");
    return pool::StepOutput{{"data_version", *world_version},
                            {"resource_files", pyjson::Value::integer(static_cast<std::uint64_t>(copy.resource_files))}};
}

}  // namespace torvane_prepare
