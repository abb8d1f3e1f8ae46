// One preparation run: a game version's pinned vanilla files checked or
// imported, a Java found, then every stage run on a preparation thread while
// the caller's thread relays its log lines and progress. `Run` is what every
// stage borrows: the run's folders, Java, classpaths, records, the thread-safe
// `log` and `tick`, the three worker slots and the exporter bundle's cache.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "platform/descriptor.hpp"
#include "torvane-prepare/archive.hpp"
#include "torvane-prepare/artifacts.hpp"
#include "torvane-prepare/java.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/research_lock.hpp"
#include "torvane-prepare/stamp_table.hpp"
#include "torvane-prepare/vanilla_install.hpp"
#include "torvane-prepare/worker.hpp"

namespace torvane_prepare {

// The exporter sources of a version, relative to its root.
inline constexpr std::string_view parity_folder = "mods/torvane/src/test/java/dev/torvanelab/parity";
inline constexpr std::string_view java_source_folder = "mods/torvane/src/test/java";

// How long one exporter's reply, and one Java child, may take.
struct Limits {
    std::chrono::milliseconds reply = java::hour_limit;
    std::chrono::milliseconds child = java::hour_limit;
};

struct PrepareOptions {
    std::filesystem::path root;                          // the game version's folder
    std::optional<std::filesystem::path> minecraft_dir;  // the vanilla folder the player chose
    std::optional<std::filesystem::path> server_jar;     // a server jar the player named
    std::optional<std::vector<std::filesystem::path>> java_homes;  // tried first
    VanillaPaths vanilla_paths;
    std::optional<std::filesystem::path> out;  // default <root>/.local/torvane-client/<minecraft>
    bool prepare = false;      // import the player's files, not only check an earlier import
    bool bundle_only = false;  // build the exporter bundle and stop
    Limits limits;
};

using LogSink = std::function<void(std::string_view)>;

enum class Slot : std::size_t { Server = 0, Client = 1, ServerBlocks = 2 };
std::string_view slot_name(Slot slot);

// What a run is built from; everything but the sinks and the slots.
struct RunSetup {
    std::filesystem::path root;
    std::filesystem::path local;
    std::filesystem::path out;
    std::int64_t java_major = 0;
    java::Jdk jdk;
    ResearchLock lock;
    Artifacts artifacts;
    VanillaPaths vanilla_paths;
    std::optional<std::filesystem::path> minecraft_dir;
    pyjson::Value record;    // the run record: minecraft, client_sha256, server_sha256, exporter_sha256
    pyjson::Value previous;  // the last torvane-resources.json, or an empty object
    Limits limits;
    // The SHA-256 digests of the run's sources and outputs by their files'
    // stamps, carried from one run to the next; none: every file is read.
    std::shared_ptr<StampTable> digests;
};

// Where a run keeps its sources' and outputs' digests, in its work folder.
inline constexpr std::string_view output_digest_stamps = "outputs.stamps";
// The table of the run whose work folder is `local` and output folder `out`.
std::shared_ptr<StampTable> load_output_digests(const std::filesystem::path& local, const std::filesystem::path& out);

class Run {
public:
    // `log` and `tick` may be called from any thread.
    Run(RunSetup setup, std::function<void(std::string)> log, std::function<void()> tick);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const std::filesystem::path& root() const { return setup_.root; }
    const std::filesystem::path& local() const { return setup_.local; }
    const std::filesystem::path& out() const { return setup_.out; }
    std::int64_t java_major() const { return setup_.java_major; }
    const java::Jdk& jdk() const { return setup_.jdk; }
    const ResearchLock& lock() const { return setup_.lock; }
    const std::filesystem::path& client_jar() const { return setup_.artifacts.jars.client; }
    const std::filesystem::path& server_jar() const { return setup_.artifacts.jars.server; }
    bool server_from_client() const { return setup_.artifacts.server_from_client; }
    const std::string& server_classpath() const { return server_classpath_; }
    const std::string& client_classpath() const { return client_classpath_; }
    const VanillaPaths& vanilla_paths() const { return setup_.vanilla_paths; }
    const std::optional<std::filesystem::path>& minecraft_dir() const { return setup_.minecraft_dir; }
    const pyjson::Value& record() const { return setup_.record; }
    const pyjson::Value& previous() const { return setup_.previous; }
    const Limits& limits() const { return setup_.limits; }
    // The run's digest table (`remembered_digest`), or none.
    StampTable* digests() const { return setup_.digests.get(); }
    // Whether the file holds a JSON document, taken from the digest table
    // while the file keeps the stamp it had when it was last read whole.
    bool json_valid(const std::filesystem::path& path) const;
    // Saves the digest table when it changed; a failure only costs the next
    // run its reads.
    void keep_digests() const;

    void log(std::string line) const { log_(std::move(line)); }
    void tick() const { tick_(); }

    // Created or emptied, open for writing; "{path}: {error}".
    base::Result<platform::FileDescriptor> log_file(const std::filesystem::path& path) const;
    // <root>/<parity folder>/<name>.
    std::filesystem::path oracle(std::string_view name) const;

    // The exporter bundle's folder, built by the first caller while the
    // others wait; its answer, folder or error, is shared by all.
    base::Result<std::filesystem::path> bundle_classes();

    // The pinned jars, each opened once for the whole run and shared by the
    // stages (opening one reads its whole directory); "{path}: {error}".
    base::Result<SharedArchive> client_archive() const { return archive_of(client_jar()); }
    base::Result<SharedArchive> server_archive() const { return archive_of(server_jar()); }

    // A slot's worker, used under its lock for a whole exchange.
    struct WorkerSlot {
        std::mutex lock;
        std::optional<Worker> worker;
    };
    WorkerSlot& slot(Slot slot) { return slots_[static_cast<std::size_t>(slot)]; }
    // Takes the slot's worker out and ends its JVM.
    void stop_worker(Slot slot);

private:
    base::Result<SharedArchive> archive_of(const std::filesystem::path& jar) const;

    RunSetup setup_;
    std::string server_classpath_;
    std::string client_classpath_;
    std::function<void(std::string)> log_;
    std::function<void()> tick_;
    std::mutex bundle_lock_;
    std::optional<base::Result<std::filesystem::path>> bundle_;
    std::array<WorkerSlot, 3> slots_;
    mutable std::mutex archives_lock_;
    mutable std::vector<std::pair<std::filesystem::path, SharedArchive>> archives_;
};

// A jar followed by its libraries, joined with the class-path separator.
std::string classpath_text(const std::filesystem::path& jar, const std::vector<std::filesystem::path>& libraries);

// The whole run. Both sinks are called on the caller's thread only.
base::Result<std::filesystem::path> run_preparation(const PrepareOptions& options, const LogSink& log,
                                                    const base::Progress& progress);
// `run_preparation` whose progress is dropped.
base::Result<std::filesystem::path> prepare_resources(const PrepareOptions& options, const LogSink& log);

// The relay's progress for a tick: min(n, 18) / 18 of the ticks seen before it.
float tick_fraction(std::size_t ticks_before);

}  // namespace torvane_prepare
