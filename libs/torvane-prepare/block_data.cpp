// worldgen/blocks: the six block-behaviour files, taken from a ready-made
// folder when it is complete, else exported into a work folder kept while
// its stamp (bundle key, server jar, this preparer) holds; and the
// structure-block export under a stamp of its own.
#include <fmt/format.h>

#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/exporters.hpp"
#include "torvane-prepare/exports.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/stage.hpp"
#include "torvane-prepare/survival.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

namespace {

// The list drives the ready-made check, the stamped outputs and the final copy. A name added here
// has to come out of the exporter or derive_survival_rules, or the copy into worldgen/blocks finds
// no source for it.
constexpr std::array<std::string_view, 6> block_files = {
    "block-properties.nbt",          "cached-collision.nbt",       "cached-support.nbt", "survival-rules.json",
    "survival-extra-definitions.json", "placement-definitions.json"};

// Pairs each output's path text with its sha256, relying on the pool returning digests in the
// order of the paths. The path is part of what is compared, so the same files under another folder
// do not match an older stamp. One digest that cannot be taken fails the whole object.
base::Result<pyjson::Value> outputs_object(const std::vector<fs::path>& outputs, StampTable* known) {
    TORVANE_TRY_ASSIGN(auto digests, pool::map(outputs, [known](const fs::path& path) {
        return remembered_digest(path, "sha256", known);
    }));
    pyjson::Object object;
    for (std::size_t i = 0; i < outputs.size(); ++i) object.insert(arg(outputs[i]), pyjson::Value(std::move(digests[i])));
    return pyjson::Value(std::move(object));
}

// The compiled classes and the log go under the work folder, next to the stamp the caller keeps
// there. Both exports are built here with the caller's slot, so they differ only in label, class,
// arguments and folder.
Export block_export(const Run& run, Slot slot, std::string label, std::string class_name,
                    std::vector<std::string> args, const fs::path& work) {
    Export job;
    job.slot = slot;
    job.label = std::move(label);
    job.classpath = run.server_classpath();
    job.work_folder = work / "classes";
    job.classes = {std::move(class_name)};
    job.heap = "1G";
    job.args = std::move(args);
    job.log = work / "export.log";
    return job;
}

// Turns three files found in the work folder after the export into survival-rules.json. That file
// is one of the six stamped outputs, so this has to run after the export and before write_stamp.
base::Result<void> derive_survival_rules(const fs::path& work) {
    TORVANE_TRY_ASSIGN(auto classes, read_json(work / "survival-classes.json"));
    TORVANE_TRY_ASSIGN(auto placements, read_json(work / "survival-placement-classes.json"));
    TORVANE_TRY_ASSIGN(auto tags, read_json(work / "survival-support-tags.json"));
    TORVANE_TRY_ASSIGN(auto rules, survival_rules(classes, placements, tags));
    return write_text(work / "survival-rules.json", pyjson::dumps(pyjson::Value(std::move(rules)), pyjson::COMPACT));
}

}  // namespace

// False means "do the work again", never an error: an unreadable stamp, a missing key and an
// output that cannot be digested all count as stale. The inputs are compared first, so nothing is
// digested when they already differ.
bool stamp_is_fresh(const fs::path& stamp, const pyjson::Value& inputs, const std::vector<fs::path>& outputs,
                    StampTable* known) {
    auto stored = read_json(stamp);
    if (!stored) return false;
    const pyjson::Value* stored_inputs = stored->get("inputs");
    if (!stored_inputs || !stored_inputs->eq(inputs)) return false;
    auto now = outputs_object(outputs, known);
    if (!now) return false;
    const pyjson::Value* stored_outputs = stored->get("outputs");
    return stored_outputs && stored_outputs->eq(*now);
}

// Records the outputs as they are on disk at this moment, so call it only once every one of them
// is in its final form.
base::Result<void> write_stamp(const fs::path& stamp, const pyjson::Value& inputs, const std::vector<fs::path>& outputs,
                               StampTable* known) {
    TORVANE_TRY_ASSIGN(auto now, outputs_object(outputs, known));
    pyjson::Object object;
    object.insert("inputs", inputs);
    object.insert("outputs", std::move(now));
    return write_json(stamp, pyjson::Value(std::move(object)));
}

base::Result<void> write_block_data(Run& run, Slot slot) {
    const fs::path blocks = run.out() / "worldgen" / "blocks";
    TORVANE_TRY_ASSIGN(auto key, bundle_key(run.root()));
    pyjson::Object input;
    input.insert("exporters", pyjson::Value(std::move(key)));
    const pyjson::Value* server = run.record().get("server_sha256");
    // The key is present even when the record has no hash, so a record that gains one later
    // changes the inputs and makes both stamps stale.
    input.insert("server_sha256", server ? *server : pyjson::Value());
    input.insert("preparer", pyjson::Value(block_data_preparer));
    const pyjson::Value inputs(std::move(input));

    const fs::path ready = run.local() / "rust-simple-block-parity";
    bool ready_made = true;
    // All or nothing: with five of the six files present the whole set comes from the work folder,
    // so files of two origins are never mixed. A complete ready-made folder is taken on presence
    // alone, without a stamp.
    for (auto name : block_files) ready_made = ready_made && entry_exists(ready / name);
    fs::path source = ready;
    if (!ready_made) {
        source = run.local() / "torvane-client-block-behavior";
        std::vector<fs::path> outputs;
        for (auto name : block_files) outputs.push_back(source / name);
        if (!stamp_is_fresh(source / "stamp.json", inputs, outputs, run.digests())) {
            TORVANE_TRY(run_export(run, block_export(run, slot, "block behavior", "VanillaSimpleBlockOracle",
                                                     {"export", arg(source)}, source)));
            TORVANE_TRY(derive_survival_rules(source));
            TORVANE_TRY(write_stamp(source / "stamp.json", inputs, outputs, run.digests()));
        }
    }
    // The folder has to exist before the structure export too, because that exporter writes its
    // file straight into it.
    TORVANE_TRY(mkdir(blocks));
    // Runs even when the stamp was fresh, which brings back a file that has gone from the bundle
    // without exporting again.
    for (auto name : block_files) TORVANE_TRY(copy_if_changed(source / name, blocks / name));

    const fs::path structures = run.local() / "torvane-client-structures";
    // Unlike the six files above, this output is stamped where it lies in the bundle, and only its
    // stamp, classes and log are in the work folder. If the bundle's copy no longer has the
    // stamped digest, the export runs again.
    const std::vector<fs::path> outputs = {blocks / "structure-blocks.json"};
    if (stamp_is_fresh(structures / "stamp.json", inputs, outputs, run.digests())) return {};
    TORVANE_TRY(run_export(run, block_export(run, slot, "structure blocks", "VanillaStructureBlockExporter",
                                             {arg(outputs.front())}, structures)));
    return write_stamp(structures / "stamp.json", inputs, outputs, run.digests());
}

base::Result<pool::StepOutput> block_exports_job(Run& run) {
    TORVANE_TRY(write_block_data(run, Slot::ServerBlocks));
    // Both exports ran in this slot, so its worker is stopped only after the second one.
    run.stop_worker(Slot::ServerBlocks);
    return pool::StepOutput{};
}

}  // namespace torvane_prepare
