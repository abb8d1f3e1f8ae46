// Where the launcher keeps its data: location.json, the rules every data root
// must satisfy, the cached roots of this run and the shared lock on
// migration.lock that every running launcher holds.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "platform/locks.hpp"
#include "data_location/location.hpp"

namespace data_location {

inline constexpr std::string_view lock_file_name = "migration.lock";
inline constexpr std::string_view old_file_name = "location.json.old";

// TORVANE_LAUNCHER_HOME and TORVANE_HOME, the data roots' overrides. Start-up
// reads them once for the run (`read_overrides`) and hands them down with its
// context; an empty variable counts as unset.
struct Overrides {
    std::optional<std::filesystem::path> launcher_home;
    std::optional<std::filesystem::path> game_home;
    // Both set: location.json is not used.
    bool both() const { return launcher_home && game_home; }
    bool any() const { return launcher_home || game_home; }
};
Overrides read_overrides();

// TORVANE_LAUNCHER_LOCATION_FILE (resolved), else torvane-launcher-location/location.json
// in the configuration folder.
base::Result<std::filesystem::path> location_file_path();
// The canonical form of a path that may not exist yet: its existing part
// canonicalised, the missing names appended.
base::Result<std::filesystem::path> resolve_location_path(const std::filesystem::path& path);
// One root: absolute, no "..", no link on its existing part; returned canonical.
base::Result<std::filesystem::path> check_data_root(const std::filesystem::path& path);
base::Result<Roots> validate_roots(const Roots& roots);
// Paths the native build tools accept: ASCII only, no blanks.
base::Result<void> check_build_path(const std::filesystem::path& path);

// None when there is no file; else the resolved roots it names.
base::Result<std::optional<Roots>> read_location(const std::filesystem::path& path);
// What a commit of location.json did: the file names the roots from now on;
// `unflushed` holds the folder flush's failure after the rename, when the
// change may not survive a power cut.
struct Committed {
    std::optional<std::string> unflushed;
};
// Replaces the file through "location.{pid}.{nanoseconds}.new" and a rename;
// fails only while the old file is still in place.
base::Result<Committed> write_location(const std::filesystem::path& path, const Roots& roots);

base::Result<platform::LockFile> open_migration_lock(const std::filesystem::path& location,
                                                         platform::LockMode mode);

// The data location of one run: the roots read once, the problem text shown
// to the player and the shared lock held for the run. Start-up makes one and
// passes it down; every lookup may come from any thread.
class State {
public:
    // Where location.json is and whether it is used at all, as the run's
    // start read them.
    struct Source {
        Overrides overrides;
        base::Result<std::filesystem::path> file;
        // Not with both data roots overridden.
        bool used() const { return !overrides.both(); }
        // The file is `location_file_path()` as it is now.
        static Source of(Overrides overrides);
    };
    // From the environment as it is when the state is made (tests and tools;
    // the run's state is made from the context's overrides).
    State();
    explicit State(Source source);
    const Source& source() const { return source_; }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The roots of this run, read once: none with both overrides set, without
    // a file, or after the location was disabled.
    base::Result<std::optional<Roots>> roots() const;
    // Start-up: resolves the roots and takes the shared lock, kept for the run.
    // Problems become the stored problem text, which is also returned.
    std::optional<std::string> check();
    std::optional<std::string> problem() const;
    void set_problem(std::optional<std::string> text);
    // Before anything is written into the data roots: fails with the stored
    // problem text when start-up (or "Retry") could not take the shared lock,
    // since a move may be copying those roots. A state that never asked for
    // the lock (tests, the quiet setup requests) is not held back.
    base::Result<void> require_lock() const;
    // Gives up this process's shared lock: removing the launcher's data takes
    // the exclusive one, which this process's own lock would refuse.
    void release_lock() const;
    // "Retry": reads location.json afresh and takes the lock again.
    base::Result<void> reload();
    // "Use the default folder": sets location.json aside as location.json.old.
    base::Result<void> use_default();

private:
    // Whether this process may write into the data roots: unknown until
    // start-up asked for the lock, then held (or not needed) or refused.
    enum class LockState { Unasked, Held, Refused };
    base::Result<std::optional<Roots>> resolve_roots() const;
    // The shared lock of a running launcher; none when location.json is not used.
    base::Result<std::optional<platform::LockFile>> lock_data_location() const;
    void hold(std::optional<platform::LockFile> lock);
    void refuse_lock();

    Source source_;
    // Read by every folder lookup without the cache mutex.
    std::atomic<bool> location_disabled{false};
    mutable std::mutex cache_mutex;
    mutable std::optional<base::Result<std::optional<Roots>>> cache;  // empty: not resolved yet
    mutable std::mutex problem_mutex;
    std::optional<std::string> problem_;
    mutable std::mutex lock_mutex;
    // Mutable for release_lock, which the const folder handles reach.
    mutable std::optional<platform::LockFile> held_lock;
    mutable LockState lock_state = LockState::Unasked;
};

}  // namespace data_location
