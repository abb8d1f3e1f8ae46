/*
 * Runs the export jobs and writes the resource list that describes their results. The order
 * carries the meaning: block tags are compared and source stamps taken first, then the jobs run on
 * the pool, then the biome data is written, and only then are the output files digested. The jobs
 * hand back key and value pairs, which are gathered into one sequence and looked up by key while
 * the list is built. The Run object is shared by every step and supplies the folders, the archives
 * and the table of remembered digests.
 */
#include "torvane-prepare/stage.hpp"

#include <fmt/format.h>

#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jar_reads.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

// Stops the build if an edit to block_data_preparer leaves it with a length other than 64
// characters.
static_assert(block_data_preparer.size() == 64);

const std::vector<std::string>& motion_files() {
    static const std::vector<std::string> names = {"movement-properties.nbt", "attributes.json",
                                                   "landing-definitions.json"};
    return names;
}
const std::vector<std::string>& health_files() {
    static const std::vector<std::string> names = {"damage-types.json", "damage-tags.json", "damage-catalog.json",
                                                   "player-float-ids.json"};
    return names;
}
const std::vector<std::string>& render_files() {
    static const std::vector<std::string> names = {"render-definitions.json", "occlusion.nbt"};
    return names;
}

namespace {

// Turns each name into a path with run.oracle and makes one stamp over them all, so a change to a
// single source changes the whole stamp.
base::Result<pyjson::Value> stamp_over(const Run& run, std::initializer_list<std::string_view> names) {
    std::vector<fs::path> paths;
    for (auto name : names) paths.push_back(run.oracle(name));
    return source_stamp(run.root(), paths, run.digests());
}

// Takes the archive as a result, so one that failed to open is reported here and the caller needs
// no check of its own.
base::Result<pyjson::Value> block_tags_of(const base::Result<SharedArchive>& archive) {
    if (!archive) return base::fail(archive.error());
    return read_jar_resources(**archive, "data/minecraft/tags/block/");
}

// The first value of `key` among the jobs' pairs.
const pyjson::Value* lookup(const pool::StepOutput& pairs, std::string_view key) {
    // A plain search that stops at the first match, so an earlier pair hides a later one with the
    // same key. The pointer leads into `pairs` and holds only while that is unchanged.
    for (const auto& [name, value] : pairs)
        if (name == key) return &value;
    return nullptr;
}

}  // namespace

// One source may count in several stamps: an edit to VanillaCollisionOracle.java changes
// collision, motion and render together, while VanillaEntityAttributeOracle.java changes motion
// and health. A job that comes to depend on another exporter needs it added to its list here, or
// edits to it go unnoticed.
base::Result<SourceStamps> source_stamps(const Run& run) {
    SourceStamps stamps;
    TORVANE_TRY_ASSIGN(stamps.model_state,
                       stamp_over(run, {"VanillaBlockStateBindingOracle.java", "VanillaCuboidModelOracle.java"}));
    TORVANE_TRY_ASSIGN(stamps.collision, stamp_over(run, {"VanillaCollisionOracle.java"}));
    TORVANE_TRY_ASSIGN(stamps.motion,
                       stamp_over(run, {"VanillaMovementRegistryOracle.java", "VanillaEntityAttributeOracle.java",
                                        "VanillaHeightmapOracle.java", "VanillaBlockLandingOracle.java",
                                        "VanillaCollisionOracle.java"}));
    TORVANE_TRY_ASSIGN(stamps.health, stamp_over(run, {"VanillaDamageSourceOracle.java", "VanillaPlayerHealthOracle.java",
                                                       "VanillaEntityAttributeOracle.java"}));
    TORVANE_TRY_ASSIGN(stamps.render, stamp_over(run, {"VanillaFaceVisibilityOracle.java", "VanillaCollisionOracle.java",
                                                       "VanillaHeightmapOracle.java"}));
    TORVANE_TRY_ASSIGN(stamps.command_registries, stamp_over(run, {"VanillaCommandParseOracle.java"}));
    return stamps;
}

// The keys follow the order of `names`, so reordering a list also reorders the stamp. The first
// file that cannot be digested ends it.
base::Result<pyjson::Value> files_stamp(const Run& run, const std::vector<std::string>& names) {
    pyjson::Object stamp;
    for (const auto& name : names) {
        TORVANE_TRY_ASSIGN(auto sha256, remembered_digest(run.out() / name, "sha256", run.digests()));
        stamp.insert(name, pyjson::Value(std::move(sha256)));
    }
    return pyjson::Value(std::move(stamp));
}

base::Result<void> run_exports_stage(Run& run) {
    run.tick();
    TORVANE_TRY_ASSIGN(pyjson::Value server_tags, block_tags_of(run.server_archive()));
    TORVANE_TRY_ASSIGN(pyjson::Value client_tags, block_tags_of(run.client_archive()));
    // Compared before anything is written, so jars that disagree leave the earlier block-tags.json
    // and resource list alone.
    if (!server_tags.eq(client_tags)) return base::fail("Reference block tags disagree");
    TORVANE_TRY(write_json_if_changed(run.out() / "block-tags.json", server_tags));
    // Taken once before the jobs start: the stamps they compare are the same values recorded
    // below, even if a source is edited during the run.
    TORVANE_TRY_ASSIGN(const SourceStamps stamps, source_stamps(run));

    // With 6 or more pool jobs the block data becomes a fifth step of its own; with 5 or fewer
    // there are four steps, and the flag tells facts_job so.
    const bool block_data_own_job = pool::jobs() > 5;
    std::vector<pool::Step> steps;
    // The steps hold references to locals of this function, so they must have finished before it
    // returns.
    steps.emplace_back([&] { return facts_job(run, stamps, server_tags, block_data_own_job); });
    steps.emplace_back([&] { return model_exports_job(run, stamps); });
    steps.emplace_back([&] { return item_exports_job(run); });
    steps.emplace_back([&] { return assets_job(run); });
    if (block_data_own_job) steps.emplace_back([&] { return block_exports_job(run); });
    TORVANE_TRY_ASSIGN(auto outputs, pool::run_all(std::move(steps)));
    // The outputs are joined in the order run_all returns them, and their values are moved out, so
    // `outputs` is not to be read afterwards.
    pool::StepOutput results;
    for (auto& output : outputs)
        for (auto& pair : output) results.push_back(std::move(pair));

    run.tick();
    TORVANE_TRY(write_biome_data(run));
    run.tick();

    pyjson::Object list;
    list.insert("schema", pyjson::Value::integer(std::int64_t{resource_list_schema}));
    // The entries of the run's own record come right after the schema number; a record that is not
    // an object adds nothing.
    if (const pyjson::Object* record = run.record().as_object())
        for (const auto& entry : record->entries()) list.insert(entry.key, entry.value);
    // A key that no job returned becomes an error naming it, so the list is not written with a
    // gap. The value is copied, which leaves `results` whole for later lookups.
    auto from_jobs = [&](std::string_view key) -> base::Result<pyjson::Value> {
        const pyjson::Value* value = lookup(results, key);
        if (!value) return base::fail(fmt::format("No preparation step gave {}", key));
        return *value;
    };
    list.insert("health_exporters_sha256", stamps.health);
    // The exporter stamps date from before the jobs, but the file digests must be taken now, when
    // the outputs are in their final state.
    TORVANE_TRY_ASSIGN(auto health, files_stamp(run, health_files()));
    list.insert("health_files_sha256", std::move(health));
    list.insert("motion_exporters_sha256", stamps.motion);
    TORVANE_TRY_ASSIGN(auto motion, files_stamp(run, motion_files()));
    list.insert("motion_files_sha256", std::move(motion));
    list.insert("collision_exporters_sha256", stamps.collision);
    TORVANE_TRY_ASSIGN(auto collision, output_digest(run.out(), "cached-collision.nbt", run.digests()));
    list.insert("collision_sha256", std::move(collision));
    list.insert("render_exporters_sha256", stamps.render);
    TORVANE_TRY_ASSIGN(auto render, files_stamp(run, render_files()));
    list.insert("render_files_sha256", std::move(render));
    list.insert("model_state_exporters_sha256", stamps.model_state);
    // Stamps for these groups are not in SourceStamps; they come from the jobs' own pairs.
    for (std::string_view key : {"gameplay_exporters_sha256", "entity_model_exporters_sha256", "creative_exporters_sha256",
                                 "mob_data_exporters_sha256", "entity_types_exporters_sha256",
                                 "behaviour_exporters_sha256"}) {
        TORVANE_TRY_ASSIGN(auto value, from_jobs(key));
        list.insert(key, std::move(value));
    }
    list.insert("command_registries_exporters_sha256", stamps.command_registries);
    TORVANE_TRY_ASSIGN(auto model_states, output_digest(run.out(), "model-states.json", run.digests()));
    list.insert("model_states_sha256", std::move(model_states));
    TORVANE_TRY_ASSIGN(auto data_version, from_jobs("data_version"));
    list.insert("data_version", std::move(data_version));
    TORVANE_TRY_ASSIGN(auto facts, output_digest(run.out(), "facts.json", run.digests()));
    list.insert("facts_sha256", std::move(facts));
    TORVANE_TRY_ASSIGN(auto block_tags, output_digest(run.out(), "block-tags.json", run.digests()));
    list.insert("block_tags_sha256", std::move(block_tags));
    TORVANE_TRY_ASSIGN(auto resource_files, from_jobs("resource_files"));
    list.insert("resource_files", std::move(resource_files));
    // Written last, so a failure anywhere above leaves the previous list in place and does not
    // record a half-finished run.
    return write_json_if_changed(run.out() / "torvane-resources.json", pyjson::Value(std::move(list)));
}

}  // namespace torvane_prepare
