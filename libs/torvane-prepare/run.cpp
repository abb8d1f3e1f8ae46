/*
 * Carries out a preparation from the lock file to the finished output folder. run_preparation
 * reads the pins, finds a Java, locks the work and output folders, obtains the game files and
 * gathers everything into a RunSetup. A second thread then builds a Run from it and exports, while
 * the calling thread passes on log lines and ticks from a channel until its last sender is gone.
 * Workers, archives, the exporter bundle and the digest table are shared by the stages through
 * Run, with a mutex each for the first three kinds.
 */
#include "torvane-prepare/run.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <thread>
#include <variant>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/constants.hpp"
#include "platform/threads.hpp"
#include "torvane-prepare/channel.hpp"
#include "torvane-prepare/client_import.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/exporters.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/resource_groups.hpp"
#include "torvane-prepare/run_lock.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/prepared_record.hpp"
#include "torvane-prepare/stage.hpp"
#include "torvane-prepare/text.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

std::string_view slot_name(Slot slot) {
    switch (slot) {
    case Slot::Server: return "server";
    case Slot::Client: return "client";
    case Slot::ServerBlocks: return "server-blocks";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new slot lacks a case.
    return "server";
}

// The jar comes first because Java searches the class path in order, so its classes win over a
// library's of the same name. With ":" as separator, a jar a.jar and the library b.jar give
// "a.jar:b.jar".
std::string classpath_text(const fs::path& jar, const std::vector<fs::path>& libraries) {
    std::string text = arg(jar);
    for (const auto& library : libraries) {
        text += platform::path_list_separator;
        text += arg(library);
    }
    return text;
}

Run::Run(RunSetup setup, std::function<void(std::string)> log, std::function<void()> tick)
    : setup_(std::move(setup)), log_(std::move(log)), tick_(std::move(tick)) {
    // Reads setup_, not the parameter, which has been moved from by now.
    server_classpath_ = classpath_text(setup_.artifacts.jars.server, setup_.artifacts.server_libraries);
    client_classpath_ = classpath_text(setup_.artifacts.jars.client, setup_.artifacts.client_libraries);
}

std::shared_ptr<StampTable> load_output_digests(const fs::path& local, const fs::path& out) {
    // keep_digests saves to this same path under the work folder; the two must stay alike or
    // nothing carries over to the next run.
    return std::make_shared<StampTable>(StampTable::load(local / output_digest_stamps, out.native()));
}

bool Run::json_valid(const fs::path& path) const {
    StampTable* known = digests();
    if (!known) return json_file_valid(path);
    const std::string key = fmt::format("json {}", path.native());
    // Taken before the file is read and compared again afterwards, so a file that changes during
    // the read is judged but not remembered. Without a stamp the file is simply read each time.
    const auto stamp = file_stamp(path);
    if (stamp && known->value(key, *stamp)) return true;
    // A bad verdict is not stored, so a broken file is read again at the next question.
    if (!json_file_valid(path)) return false;
    if (stamp && file_stamp(path) == stamp) known->put(key, *stamp, "valid");
    return true;
}

void Run::keep_digests() const {
    if (StampTable* known = digests(); known && known->changed())
        (void)known->save(setup_.local / output_digest_stamps);
}

base::Result<platform::FileDescriptor> Run::log_file(const fs::path& path) const { return create_log(path); }

fs::path Run::oracle(std::string_view name) const { return setup_.root / parity_folder / name; }

base::Result<fs::path> Run::bundle_classes() {
    // Held for the whole build, which is what makes other callers wait. build_exporter_bundle must
    // not call back into this method, as the mutex is not recursive. A failed build is kept as
    // well and is not tried again in this run.
    std::lock_guard guard(bundle_lock_);
    if (!bundle_) bundle_ = build_exporter_bundle(*this);
    return *bundle_;
}

base::Result<SharedArchive> Run::archive_of(const fs::path& jar) const {
    // Held while the jar is opened too, so two stages asking at once do not both read its
    // directory. Unlike the bundle, a failed opening is not kept, and the next caller tries again.
    std::lock_guard guard(archives_lock_);
    for (const auto& [path, archive] : archives_)
        if (path == jar) return archive;
    TORVANE_TRY_ASSIGN(auto opened, open_archive(jar));
    archives_.emplace_back(jar, opened);
    return opened;
}

void Run::stop_worker(Slot which) {
    std::optional<Worker> taken;
    {
        WorkerSlot& held = slot(which);
        // A worker's lock is held for a whole exchange, so this waits for a running one to end. A
        // caller that already holds the slot's lock must not come here.
        std::lock_guard guard(held.lock);
        taken = std::move(held.worker);
        // Moving from an optional leaves it engaged with a moved-from worker, so it has to be
        // emptied for the slot to read as free.
        held.worker.reset();
    }
    // Dropped here, outside the lock: the JVM is killed and reaped.
}

// Clamped before the conversion, so extra ticks stay at 1: 0 gives 0, 9 gives 0.5, and 18 or 40
// gives 1.
float tick_fraction(std::size_t ticks_before) {
    return static_cast<float>(std::min<std::size_t>(ticks_before, 18)) / 18.0f;
}

namespace {

bool all_digits(std::string_view text) {
    // Empty text is refused explicitly, since all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "{name}.{pid}.{n}.tmp" of an atomic write, ".{name}.partial-{pid}-{n}" of a staged copy.
bool is_temporary_name(std::string_view name) {
    if (name.ends_with(".tmp")) {
        std::string_view rest = name.substr(0, name.size() - 4);
        // Strips two numbers from the right: "a.json.812.3" loses "3", then "812", and leaves
        // "a.json". A dot at position 0 means no name would remain, so ".812.3.tmp" is not a
        // match.
        for (int part = 0; part < 2; ++part) {
            const auto dot = rest.rfind('.');
            if (dot == std::string_view::npos || dot == 0 || !all_digits(rest.substr(dot + 1))) return false;
            rest = rest.substr(0, dot);
        }
        return true;
    }
    const auto partial = name.rfind(".partial-");
    if (!name.starts_with('.') || partial == std::string_view::npos || partial == 0) return false;
    // 9 is the length of ".partial-": ".a.jar.partial-812-0" leaves "812-0". The split is at the
    // first dash, so a second one fails the digit test.
    const std::string_view numbers = name.substr(partial + 9);
    const auto dash = numbers.find('-');
    return dash != std::string_view::npos && all_digits(numbers.substr(0, dash)) && all_digits(numbers.substr(dash + 1));
}

// A run killed while writing leaves its temporaries; with the folder's lock
// held nobody else is writing there, so every one of them is stale. A run
// removes the completion marker before it writes anything and puts it back
// once all is in place, so a folder that has it holds none to look for.
void remove_stale_temporaries(const fs::path& out) {
    if (entry_exists(out / completion_marker_name)) return;
    std::error_code error;
    fs::recursive_directory_iterator walk(out, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && walk != end; walk.increment(error)) {
        std::error_code kind_error;
        // is_regular_file follows links, so the second test is needed to leave a link to a file
        // alone.
        if (!walk->is_regular_file(kind_error) || walk->is_symlink(kind_error)) continue;
        if (is_temporary_name(walk->path().filename().native())) {
            // A file that cannot be removed is left behind and does not stop the run or the walk.
            std::error_code ignored;
            fs::remove(walk->path(), ignored);
        }
    }
}

struct Tick {};
using Message = std::variant<std::string, Tick>;

base::Result<fs::path> made_absolute(const fs::path& path) {
    // Tested first so that an empty path gives the same message whatever the library's absolute
    // would do with it.
    if (path.empty()) return base::fail(": cannot make an empty path absolute");
    std::error_code error;
    auto absolute = fs::absolute(path, error);
    if (error) return base::fail(base::file_error(path, error.value()));
    return absolute;
}

base::Result<Artifacts> obtain_artifacts(const PrepareOptions& options, const fs::path& root, const ResearchLock& lock,
                                         const LogSink& log) {
    if (options.prepare) {
        TORVANE_TRY_ASSIGN(auto earlier, import_artifacts(root, log));
        // An earlier import is used as it stands, without going on to the player's files or to the
        // check below. A fresh import falls through to that check.
        if (earlier) return std::move(*earlier);
        ImportRequest request{root, options.minecraft_dir, options.server_jar, options.vanilla_paths};
        TORVANE_TRY(import_pinned_jars(request, lock, log));
    }
    return check_artifacts(lock, lock.artifact_folder);
}

base::Result<pyjson::Value> run_record(const ResearchLock& lock, const Artifacts& artifacts, const fs::path& root,
                                       StampTable* outputs) {
    const std::vector<fs::path> jars = {artifacts.jars.client, artifacts.jars.server};
    StampTable known = load_digest_stamps(lock.artifact_folder);
    // The results are used by position below, digests[0] for the client and digests[1] for the
    // server, so the order of jars must not change alone.
    TORVANE_TRY_ASSIGN(auto digests, pool::map(jars, [&](const fs::path& jar) {
        return remembered_digest(jar, "sha256", &known);
    }));
    // Saved before the exporter source is hashed, so the jars' digests are kept even if that step
    // fails.
    keep_digest_stamps(known, lock.artifact_folder);
    TORVANE_TRY_ASSIGN(auto exporter,
                       remembered_digest(root / parity_folder / "VanillaHeightmapOracle.java", "sha256", outputs));
    pyjson::Object record;
    record.insert("minecraft", pyjson::Value(lock.version));
    record.insert("client_sha256", pyjson::Value(std::move(digests[0])));
    record.insert("server_sha256", pyjson::Value(std::move(digests[1])));
    record.insert("exporter_sha256", pyjson::Value(std::move(exporter)));
    return pyjson::Value(std::move(record));
}

base::Result<fs::path> preparation_thread(RunSetup setup, bool bundle_only, const Channel<Message>::Sender& sender) {
    // The Run lives in this function, so the copies of sender in its two callbacks are gone once
    // it returns. A Run that outlived it would keep the relay waiting.
    Run run(
        std::move(setup), [sender](std::string line) { sender.send(Message(std::move(line))); },
        [sender] { sender.send(Message(Tick{})); });
    // Leaves before the marker is touched, so building only the bundle does not make a finished
    // output folder look interrupted.
    if (bundle_only) return run.bundle_classes();
    TORVANE_TRY(remove_completion_marker(run.out()));
    // Kept unchecked for now: returning on a failure here would skip saving the digests.
    auto staged = run_exports_stage(run);
    // Whatever the stage hashed holds for its stamps, finished or not.
    run.keep_digests();
    TORVANE_TRY(staged);
    TORVANE_TRY(write_completion_marker(run.out()));
    return run.out();
}

}  // namespace

base::Result<fs::path> run_preparation(const PrepareOptions& options, const LogSink& log,
                                       const base::Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
    TORVANE_TRY_ASSIGN(const fs::path root, made_absolute(options.root));
    TORVANE_TRY_ASSIGN(ResearchLock lock, read_research_lock(root));

    std::vector<fs::path> java_homes = options.java_homes.value_or(std::vector<fs::path>{});
    const VanillaInstall install = locate_vanilla_install(options.minecraft_dir, lock.version);
    // Appended after the homes named in the options, which are therefore tried first.
    for (auto& home : java::runtime_java_homes(install.runtime_dir)) java_homes.push_back(std::move(home));
    TORVANE_TRY_ASSIGN(java::Jdk jdk, java::find_runtime(lock.java_major, java_homes, java::places_for_version(root)));

    const fs::path local = root / ".local";
    // Taken before any game file is imported or checked, and held until this function returns, so
    // it also covers the preparation thread.
    TORVANE_TRY_ASSIGN(auto local_lock, lock_folder(local, log));
    TORVANE_TRY_ASSIGN(Artifacts artifacts, obtain_artifacts(options, root, lock, log));

    fs::path out;
    if (options.out) {
        TORVANE_TRY_ASSIGN(out, made_absolute(*options.out));
    } else {
        out = root / ".local" / "torvane-client" / lock.version;
    }
    TORVANE_TRY_ASSIGN(const fs::path canonical_out, mkdir_canonical(out));
    TORVANE_TRY_ASSIGN(const fs::path canonical_local, mkdir_canonical(local));
    // Declared outside the block so the lock lasts for the rest of the run. It stays empty when
    // both paths name one folder, which local_lock already covers and which must not be locked
    // twice.
    std::optional<decltype(local_lock)> out_lock;
    if (canonical_out.native() != canonical_local.native() && !paths_equal(canonical_out, canonical_local)) {
        TORVANE_TRY_ASSIGN(auto taken, lock_folder(out, log));
        out_lock.emplace(std::move(taken));
    }

    // Needs the output folder's lock from above; without it, files another run is still writing
    // could be taken for leftovers.
    remove_stale_temporaries(out);
    auto digests = load_output_digests(local, out);
    TORVANE_TRY_ASSIGN(pyjson::Value record, run_record(lock, artifacts, root, digests.get()));
    pyjson::Value previous = pyjson::Value(pyjson::Object());
    const fs::path resources = out / "torvane-resources.json";
    // On a first run previous stays an empty object, but a file that is there and cannot be read
    // or parsed ends the run.
    if (entry_exists(resources)) TORVANE_TRY_ASSIGN(previous, read_json(resources));
    log(fmt::format("Checked the game files{}", took(start)));

    RunSetup setup;
    setup.root = root;
    setup.local = local;
    setup.out = out;
    // Has to be read before lock is moved into the setup two lines down.
    setup.java_major = lock.java_major;
    setup.jdk = std::move(jdk);
    setup.lock = std::move(lock);
    setup.artifacts = std::move(artifacts);
    setup.vanilla_paths = options.vanilla_paths;
    setup.minecraft_dir = options.minecraft_dir;
    setup.record = std::move(record);
    setup.previous = std::move(previous);
    setup.limits = options.limits;
    setup.digests = std::move(digests);

    auto [sender, receiver] = Channel<Message>::make();
    // Written by the thread through a reference and read here only after join, so it must outlive
    // the thread.
    std::optional<base::Result<fs::path>> result;
    std::thread thread;
    try {
        thread = platform::start_thread(
            "prepare", [&, sender = std::optional<Channel<Message>::Sender>(std::move(sender))]() mutable {
                try {
                    result = preparation_thread(std::move(setup), options.bundle_only, *sender);
                } catch (...) {
                    result = base::fail("The preparation stopped unexpectedly");
                }
                // The relay ends once this, the last sending end, is gone.
                sender.reset();
            });
    } catch (const std::system_error&) {
        platform::fault("failed to spawn thread");
    }
    std::size_t ticks = 0;
    while (auto message = receiver.receive()) {
        if (auto* line = std::get_if<std::string>(&*message)) log(*line);
        else progress(tick_fraction(ticks++));
    }
    thread.join();
    if (!result) return base::fail("The preparation stopped unexpectedly");
    if (!*result) return base::fail(result->error());
    if (options.bundle_only) return **result;
    progress(1.0f);
    log(fmt::format("Prepared Torvane native-client resources: {}", base::display(out)));
    log(fmt::format("Done{}", took(start)));
    return out;
}

base::Result<fs::path> prepare_resources(const PrepareOptions& options, const LogSink& log) {
    return run_preparation(options, log, {});
}

}  // namespace torvane_prepare
