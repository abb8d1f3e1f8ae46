// The client-side exports on worker slot 1 (model bindings, entity models,
// mob data), then the command registries in a JVM of their own.
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/exports.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/stage.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

// Each export is skipped when the previous record still matches its exporters and inputs and its
// output holds up. The three client exports come first and the registries last. A failing step
// ends the job at once. The returned stamps cover entity models and mob data only, the two exports
// that go through `export_stamped`.
base::Result<pool::StepOutput> model_exports_job(Run& run, const SourceStamps& stamps) {
    const fs::path& out = run.out();
    const fs::path states = out / "model-states.json";

    run.tick();
    // The checks narrow step by step: first the recorded stamps, then whether the file exists,
    // then its digest. The digest is taken only for an existing file because a failure there would
    // end the job instead of leading to a new export.
    bool states_fresh = previous_holds(run, "model_state_exporters_sha256", stamps.model_state) &&
                        record_key_unchanged(run, "client_sha256");
    std::error_code error;
    // With an error code passed in, exists returns false on failure instead of throwing, and the
    // states are exported again.
    if (states_fresh) states_fresh = fs::exists(states, error);
    if (states_fresh) {
        TORVANE_TRY_ASSIGN(auto sha256, remembered_digest(states, "sha256", run.digests()));
        // The digest must equal the recorded one, so a file changed since the last run is made
        // anew even when the exporters and the jar are the same.
        states_fresh = previous_holds(run, "model_states_sha256", pyjson::Value(std::move(sha256)));
    }
    if (!states_fresh) {
        Export job;
        job.client = true;
        job.slot = Slot::Client;
        job.label = "model bindings";
        job.classpath = run.client_classpath();
        job.work_folder = out / "client-classes";
        job.classes = {"VanillaBlockStateBindingOracle"};
        job.heap = "512M";
        job.args = {"export", arg(states)};
        job.log = out / "model-state-export.log";
        TORVANE_TRY(run_export(run, job));
    }

    pool::StepOutput stamps_out;
    run.tick();
    TORVANE_TRY_ASSIGN(auto entity_models,
                       export_stamped(run, {"entity models", "entity-models.json", {"VanillaEntityModelExporter.java"},
                                            "entity_model_exporters_sha256", "client_sha256", "entity-models/classes",
                                            "1G", std::nullopt, "entity-model-export.log"}));
    stamps_out.emplace_back("entity_model_exporters_sha256", std::move(entity_models));
    run.tick();
    TORVANE_TRY_ASSIGN(auto mob_data,
                       export_stamped(run, {"mob data", "mob-data.json", {"VanillaMobDataExporter.java"},
                                            "mob_data_exporters_sha256", "client_sha256", "mob-data/classes", "1G",
                                            arg(run.client_jar()), "mob-data-export.log"}));
    stamps_out.emplace_back("mob_data_exporters_sha256", std::move(mob_data));
    // The client slot has no further work in this job; the registries below run on the server slot
    // with the server's classpath.
    run.stop_worker(Slot::Client);

    run.tick();
    // This output is judged by whether it still is valid JSON, not by a recorded digest as the
    // model states are.
    const bool registries_fresh = previous_holds(run, "command_registries_exporters_sha256", stamps.command_registries) &&
                                  run.json_valid(out / "command-registries.json") && server_jar_unchanged(run);
    if (!registries_fresh) {
        const fs::path folder = run.local() / "command-registries";
        Export job;
        job.slot = Slot::Server;
        job.label = "command registries";
        job.classpath = run.server_classpath();
        job.work_folder = folder / "classes";
        job.classes = {"VanillaCommandParseOracle"};
        job.heap = "1G";
        job.args = {"registries", arg(folder)};
        job.log = out / "command-registries-export.log";
        TORVANE_TRY(run_export(run, job));
        // The export works in a local folder and its result is copied out only after it succeeded,
        // so a failed run leaves the earlier command-registries.json in place.
        TORVANE_TRY(torvane_prepare::copy_file(folder / "registries.json", out / "command-registries.json"));
    }
    return stamps_out;
}

}  // namespace torvane_prepare
