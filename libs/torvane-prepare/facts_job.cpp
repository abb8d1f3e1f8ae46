// The server-side facts, all on worker slot 0: block states, movement and
// attributes, damage and health, collision shapes, face visibility, then the
// three stamped exports. Each section first asks the last run's stamps
// whether its outputs still stand.
#include <fmt/format.h>

#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/exports.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/stage.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

namespace {

// The last run recorded this file's digest under `key`.
base::Result<bool> digest_recorded(const Run& run, std::string_view key, const fs::path& file) {
    // A missing file answers false before a digest is asked for, so the caller sees a stale output
    // and exports it again.
    if (!entry_exists(file)) return false;
    TORVANE_TRY_ASSIGN(auto sha256, remembered_digest(file, "sha256", run.digests()));
    return previous_holds(run, key, pyjson::Value(std::move(sha256)));
}

// The movement and face visibility sections both ask this, because both hand the block tags to
// their exporters: new tags make those outputs stale even when the server jar is the same. There
// is no existence check here, so a digest that fails ends the job instead of counting as a change.
base::Result<bool> block_tags_unchanged(const Run& run) {
    TORVANE_TRY_ASSIGN(auto sha256, remembered_digest(run.out() / "block-tags.json", "sha256", run.digests()));
    return previous_holds(run, "block_tags_sha256", pyjson::Value(std::move(sha256)));
}

bool run_record_unchanged(const Run& run) {
    // The comparison goes one way: each entry of this run's record must match the last run's, and
    // the first mismatch settles it. A record that is not an object has no entries to compare and
    // counts as unchanged, which leaves the decision to the check of facts.json itself.
    const pyjson::Object* record = run.record().as_object();
    if (!record) return true;
    for (const auto& entry : record->entries())
        if (!previous_holds(run, entry.key, entry.value)) return false;
    return true;
}

// Fixes what the five exports built here share, the slot and the server's class path; the rest
// comes from the section that calls it. The parameters are taken by value and moved into the job.
Export server_export(const Run& run, std::string label, std::vector<std::string> classes, std::string heap,
                     std::vector<std::string> args, fs::path work_folder, fs::path log) {
    Export job;
    job.slot = Slot::Server;
    job.label = std::move(label);
    job.classpath = run.server_classpath();
    job.work_folder = std::move(work_folder);
    job.classes = std::move(classes);
    job.heap = std::move(heap);
    job.args = std::move(args);
    job.log = std::move(log);
    return job;
}

// Each (from, to): the work folder's file copied whole into out.
base::Result<void> copy_results(const fs::path& folder, const fs::path& out,
                                std::initializer_list<std::pair<const char*, const char*>> files) {
    // The call is qualified because the `fs::path` arguments would also bring in
    // `std::filesystem::copy_file` by argument-dependent lookup. The first failure stops the loop,
    // and files earlier in the list have by then been replaced in `out`.
    for (const auto& [from, to] : files) TORVANE_TRY(torvane_prepare::copy_file(folder / from, out / to));
    return {};
}

// Puts types.json and tags.json in the health section's work folder, so it has to run after that
// folder is made and before the exporter starts. The section's copy step later takes files of
// these two names from the same folder.
base::Result<void> damage_references(const Run& run, const fs::path& folder) {
    TORVANE_TRY_ASSIGN(auto server, run.server_archive());
    TORVANE_TRY_ASSIGN(auto client, run.client_archive());
    for (const auto& [file, prefix] : {std::pair{"types.json", "data/minecraft/damage_type/"},
                                       std::pair{"tags.json", "data/minecraft/tags/damage_type/"}}) {
        TORVANE_TRY_ASSIGN(auto from_server, read_jar_resources(*server, prefix));
        TORVANE_TRY_ASSIGN(auto from_client, read_jar_resources(*client, prefix));
        // The two jars are compared before the file is written, so a disagreement ends the job
        // without writing that pair's reference. Past this point the contents are equal, and the
        // server's stand for both.
        if (!from_server.eq(from_client)) return base::fail("Reference damage resources disagree");
        TORVANE_TRY(write_json(folder / file, from_server));
    }
    return {};
}

}  // namespace

// Runs its sections strictly one after another. The first five follow one pattern: a `fresh` flag
// is narrowed by check after check, and if it ends false the export runs. Any error returns at
// once, so later sections do not start. The returned output holds the stamps of the three
// table-driven exports. `block_data_own_job` tells this job to leave the block data alone.
base::Result<pool::StepOutput> facts_job(Run& run, const SourceStamps& stamps, const pyjson::Value& block_tags,
                                         bool block_data_own_job) {
    const fs::path& out = run.out();
    const fs::path& local = run.local();

    run.tick();
    bool facts_fresh = run_record_unchanged(run) && entry_exists(out / "facts.json");
    // The `if` in front of each further check means a flag that is already false costs no more
    // digests, and it keeps a later true from overwriting an earlier false.
    if (facts_fresh) TORVANE_TRY_ASSIGN(facts_fresh, digest_recorded(run, "facts_sha256", out / "facts.json"));
    // Unlike the sections below, this export has no folder under `local`: the exporter is given
    // the final facts.json path, and its classes and log go straight into `out`.
    if (!facts_fresh)
        TORVANE_TRY(run_export(run, server_export(run, "block states", {"VanillaHeightmapOracle"}, "512M",
                                                  {"export", arg(out / "facts.json")}, out / "classes",
                                                  out / "export.log")));

    run.tick();
    bool motion_fresh = previous_holds(run, "motion_exporters_sha256", stamps.motion) && server_jar_unchanged(run);
    if (motion_fresh) TORVANE_TRY_ASSIGN(motion_fresh, block_tags_unchanged(run));
    if (motion_fresh) TORVANE_TRY_ASSIGN(motion_fresh, outputs_unchanged(run, "motion_files_sha256", motion_files()));
    if (!motion_fresh) {
        // The exporter works in a folder under `local`, and `copy_results` comes after
        // `run_export` has succeeded. A failed export therefore leaves the previous files in `out`
        // as they were.
        const fs::path folder = local / "torvane-client-motion";
        TORVANE_TRY(mkdir(folder));
        // The tags must be on disk before the export starts, since the folder is the one path
        // passed in the exporter's arguments.
        TORVANE_TRY(write_json(folder / "tags.json", block_tags));
        TORVANE_TRY(run_export(run, server_export(run, "movement and attributes",
                                                  {"VanillaBlockLandingOracle", "VanillaEntityAttributeOracle"}, "768M",
                                                  {"export", arg(folder)}, folder / "classes", folder / "export.log")));
        // catalog.json changes its name on the way because the health export also produces a
        // catalog.json. As attributes.json and damage-catalog.json the two can lie side by side in
        // `out`.
        TORVANE_TRY(copy_results(folder, out, {{"movement-properties.nbt", "movement-properties.nbt"},
                                               {"catalog.json", "attributes.json"},
                                               {"landing-definitions.json", "landing-definitions.json"}}));
    }

    run.tick();
    bool health_fresh = previous_holds(run, "health_exporters_sha256", stamps.health) && server_jar_unchanged(run);
    if (health_fresh) TORVANE_TRY_ASSIGN(health_fresh, outputs_unchanged(run, "health_files_sha256", health_files()));
    if (!health_fresh) {
        const fs::path folder = local / "torvane-client-health";
        TORVANE_TRY(mkdir(folder));
        TORVANE_TRY(damage_references(run, folder));
        TORVANE_TRY(run_export(run, server_export(run, "damage and health",
                                                  {"VanillaPlayerHealthOracle", "VanillaDamageSourceOracle"}, "768M",
                                                  {"export", arg(folder)}, folder / "classes", folder / "export.log")));
        TORVANE_TRY(copy_results(folder, out, {{"types.json", "damage-types.json"},
                                               {"tags.json", "damage-tags.json"},
                                               {"catalog.json", "damage-catalog.json"},
                                               {"ids.json", "player-float-ids.json"}}));
    }

    run.tick();
    bool collision_fresh = previous_holds(run, "collision_exporters_sha256", stamps.collision) &&
                           server_jar_unchanged(run);
    // This section has a single output, so one file digest takes the place of the
    // `outputs_unchanged` check that the sections with several outputs use.
    if (collision_fresh)
        TORVANE_TRY_ASSIGN(collision_fresh, digest_recorded(run, "collision_sha256", out / "cached-collision.nbt"));
    if (!collision_fresh) {
        const fs::path folder = local / "torvane-client-collision";
        TORVANE_TRY(mkdir(folder));
        TORVANE_TRY(run_export(run, server_export(run, "collision shapes", {"VanillaCollisionOracle"}, "768M",
                                                  {"generate", arg(folder)}, folder / "classes", folder / "export.log")));
        TORVANE_TRY(copy_results(folder, out, {{"cached-collision.nbt", "cached-collision.nbt"}}));
    }

    run.tick();
    bool render_fresh = previous_holds(run, "render_exporters_sha256", stamps.render) && server_jar_unchanged(run);
    if (render_fresh) TORVANE_TRY_ASSIGN(render_fresh, block_tags_unchanged(run));
    if (render_fresh) TORVANE_TRY_ASSIGN(render_fresh, outputs_unchanged(run, "render_files_sha256", render_files()));
    if (!render_fresh) {
        const fs::path folder = local / "torvane-client-render";
        TORVANE_TRY(mkdir(folder));
        TORVANE_TRY(write_json(folder / "tags.json", block_tags));
        TORVANE_TRY(run_export(run, server_export(run, "face visibility", {"VanillaFaceVisibilityOracle"}, "768M",
                                                  {"export", arg(folder)}, folder / "classes", folder / "export.log")));
        TORVANE_TRY(copy_results(folder, out, {{"definitions.json", "render-definitions.json"},
                                               {"occlusion.nbt", "occlusion.nbt"}}));
    }

    pool::StepOutput stamps_out;
    // The rows below are filled by position and all six fields have the same type, so two swapped
    // values would still compile. Keep the order of the fields and of each row in step.
    const struct {
        const char* label;
        const char* output;
        const char* source;
        const char* key;
        const char* work;
        const char* log;
    } stamped[] = {
        {"gameplay facts", "gameplay-facts.json", "VanillaGameplayFactsExporter.java", "gameplay_exporters_sha256",
         "gameplay-facts/classes", "gameplay-export.log"},
        {"entity types", "entity-types.json", "VanillaEntityTypesExporter.java", "entity_types_exporters_sha256",
         "entity-types/classes", "entity-types-export.log"},
        {"block behaviours", "block-behaviours.json", "VanillaBlockBehaviourExporter.java",
         "behaviour_exporters_sha256", "block-behaviours/classes", "behaviour-export.log"},
    };
    for (const auto& s : stamped) {
        run.tick();
        TORVANE_TRY_ASSIGN(auto stamp, export_stamped(run, {s.label, s.output, {s.source}, s.key, "server_sha256",
                                                            s.work, "1G", std::nullopt, s.log}));
        // The stamp is returned under the same key that `export_stamped` was given, so both uses
        // come from one table entry.
        stamps_out.emplace_back(s.key, std::move(stamp));
    }

    // Must stay ahead of `stop_worker`, because the block data is written through the same server
    // slot that the next line shuts down.
    if (!block_data_own_job) TORVANE_TRY(write_block_data(run, Slot::Server));
    run.stop_worker(Slot::Server);
    return stamps_out;
}

}  // namespace torvane_prepare
