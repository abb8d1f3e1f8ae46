/*
 * Runs exporter classes in a JVM and decides when an earlier export can stand. A stamped export
 * hashes its sources, compares the stamp, the output and the jar with the previous run, and goes
 * on to run the class when one of them fails the test. Each class then runs either in a fresh JVM
 * or in the worker its slot keeps for later jobs. The comparisons read the previous record and the
 * current one, so the current jar digests must be recorded before the comparisons are made.
 */
#include "torvane-prepare/exports.hpp"

#include <chrono>

#include <fmt/format.h>

#include "platform/constants.hpp"
#include "platform/environment.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/text.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

namespace {

// These two load far more than the others and always get a JVM of their own.
bool always_isolated(std::string_view name) {
    return name == "VanillaCommandParseOracle" || name == "VanillaCreativeTabsExporter";
}

base::Result<void> run_class(Run& run, const Export& job, const std::string& name, const platform::FileDescriptor& log) {
    TORVANE_TRY_ASSIGN(const fs::path bundle, run.bundle_classes());
    const fs::path side = bundle / (job.client ? "client" : "server");
    // Read for each class, so a run can be told to isolate part-way.
    if (always_isolated(name) || platform::env::text_if_set("TORVANE_PREPARE_ISOLATED")) {
        // The job's heap limit applies on this path alone; the shared worker is started without
        // it.
        std::vector<std::string> args = {
            fmt::format("-Xmx{}", job.heap), "-cp",
            fmt::format("{}{}{}", arg(side), platform::path_list_separator, job.classpath),
            fmt::format("{}.{}", parity_package, name)};
        args.insert(args.end(), job.args.begin(), job.args.end());
        return run.jdk().run_java(args, run.local(), log, run.limits().child);
    }
    Run::WorkerSlot& slot = run.slot(job.slot);
    // Held through the exchange as well as the start, so a slot handles one class at a time and
    // two threads cannot both start its worker.
    std::lock_guard guard(slot.lock);
    if (!slot.worker) {
        // The worker keeps the side and classpath of the first job that needed it, so jobs that
        // share a slot must agree on both. If the start fails the slot stays empty and the next
        // job tries again.
        TORVANE_TRY_ASSIGN(auto worker, Worker::start({run.jdk(), run.local(), std::string(slot_name(job.slot)), side,
                                                       job.classpath}));
        slot.worker.emplace(std::move(worker));
    }
    return slot.worker->exchange(name, job.args, job.log, run.limits().reply);
}

}  // namespace

base::Result<void> run_export(Run& run, const Export& job) {
    std::string names;
    for (const auto& name : job.classes) names += (names.empty() ? "" : ", ") + name;
    run.log(fmt::format("Exporting {} ({})", job.label, names));
    auto wrapped = [&](const base::Error& error) {
        return base::fail(fmt::format("{} while exporting {}; see {}", error.message(), job.label,
                                      base::display(job.log)));
    };
    // The bundle is obtained before the clock starts, so a first build is not counted in this
    // export's time, and its failure still names the export.
    if (auto bundle = run.bundle_classes(); !bundle) return wrapped(bundle.error());
    const auto start = std::chrono::steady_clock::now();
    TORVANE_TRY(mkdir(job.work_folder));
    TORVANE_TRY_ASSIGN(auto log, run.log_file(job.log));
    // Stops at the first class that fails; the classes after it do not run.
    for (const auto& name : job.classes)
        if (auto ran = run_class(run, job, name, log); !ran) return wrapped(ran.error());
    run.log(fmt::format("Exported {}{}", job.label, took(start)));
    return {};
}

bool record_key_unchanged(const Run& run, std::string_view key) {
    const pyjson::Value* before = run.previous().get(key);
    const pyjson::Value* now = run.record().get(key);
    // Reached when at least one side is missing: true if both are, false if just one is, so a key
    // that appears or disappears counts as a change.
    if (!before || !now) return !before && !now;
    return before->eq(*now);
}

bool server_jar_unchanged(const Run& run) { return record_key_unchanged(run, "server_sha256"); }

bool previous_holds(const Run& run, std::string_view key, const pyjson::Value& value) {
    const pyjson::Value* before = run.previous().get(key);
    return before && before->eq(value);
}

// `sources` must not be empty, since its first entry names the class. The other entries go into
// the stamp alone. The stamp is taken before the export and returned after it succeeds, so a
// failed export yields an error and no stamp.
base::Result<pyjson::Value> export_stamped(Run& run, const StampedExport& job) {
    const fs::path output = run.out() / job.output;
    std::vector<fs::path> sources;
    for (const auto& source : job.sources) sources.push_back(run.oracle(source));
    TORVANE_TRY_ASSIGN(pyjson::Value stamp, source_stamp(run.root(), sources, run.digests()));
    if (previous_holds(run, job.stamp_key, stamp) && run.json_valid(output) && record_key_unchanged(run, job.jar_key))
        return stamp;

    const bool client = job.jar_key == "client_sha256";
    Export work;
    work.client = client;
    work.slot = client ? Slot::Client : Slot::Server;
    work.label = job.label;
    work.classpath = client ? run.client_classpath() : run.server_classpath();
    work.work_folder = run.local() / job.work_folder;
    std::string name = job.sources.front();
    // "VanillaMobDataExporter.java" has 27 characters; cutting 5 leaves the simple class name of
    // 22.
    if (name.ends_with(".java")) name.resize(name.size() - 5);
    work.classes = {std::move(name)};
    work.heap = job.heap;
    work.args = {arg(output)};
    if (job.extra_arg) work.args.push_back(*job.extra_arg);
    work.log = run.out() / job.log;
    TORVANE_TRY(run_export(run, work));
    return stamp;
}

// A missing file or a digest that differs gives false, while a file that exists but cannot be
// hashed is an error. With no names the answer is true.
base::Result<bool> outputs_unchanged(const Run& run, std::string_view key, const std::vector<std::string>& names) {
    const pyjson::Value* recorded = run.previous().get(key);
    for (const auto& name : names) {
        const fs::path path = run.out() / name;
        std::error_code error;
        if (!fs::exists(path, error)) return false;
        // With nothing recorded under `key`, or no entry for this name, the pointer is null and
        // the output counts as changed.
        const pyjson::Value* expected = recorded ? recorded->get(name) : nullptr;
        TORVANE_TRY_ASSIGN(auto sha256, remembered_digest(path, "sha256", run.digests()));
        if (!expected || !expected->eq(pyjson::Value(std::move(sha256)))) return false;
    }
    return true;
}

}  // namespace torvane_prepare
