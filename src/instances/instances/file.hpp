// instances.json: reading it, and every change to it as one locked
// read-change-write.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/error.hpp"
#include "instances/store.hpp"
#include "platform/locks.hpp"

namespace instances {

using Records = std::map<std::string, Meta>;

inline constexpr std::string_view file_name = "instances.json";
inline constexpr std::string_view lock_name = "instances.json.lock";
// A file that does not read is kept under this name ("-2", "-3"... after it
// when taken) by its first read, and a save writes over it only then.
inline constexpr std::string_view broken_name = "instances.json.broken";

// How long a change waits for another process's change to end.
struct LockWait {
    std::chrono::milliseconds limit{10000};
    std::chrono::milliseconds step{5};
};

// The records of <launcher home>/instances.json; a missing, unreadable or
// broken file gives none.
Records read_instances_file(const std::filesystem::path& launcher_home);

// Writes the whole file (no lock: for callers that hold it or own the folder).
// Fails with "{folder}: {error}" when the folder can't be made and with
// "instances.json: {error}" when the file can't be written.
base::Result<void> save_instances_file(const Records& records, const std::filesystem::path& launcher_home);

// One read-change-write under the exclusive lock on instances.json.lock: the
// file is read inside the lock, `change` returns whether it changed anything,
// and only then is it saved (a broken file is first kept aside, with a line
// on standard error). `change` may fail, and then nothing is written.
base::Result<void> update_instances_file(const std::filesystem::path& launcher_home,
                                             const std::function<base::Result<bool>(Records&)>& change,
                                             const LockWait& wait = {});

// The lock alone, for a caller that reads and writes several times while
// holding it (creating an instance). Closing the returned file releases it.
class StoreLock;
base::Result<StoreLock> lock_instances_file(const std::filesystem::path& launcher_home, const LockWait& wait = {});

class StoreLock {
public:
    StoreLock() = default;
    // The file as it is now, read under this lock.
    Records read() const;
    // Saves, keeping a broken file aside first.
    base::Result<void> save(const Records& records) const;

private:
    friend base::Result<StoreLock> lock_instances_file(const std::filesystem::path&, const LockWait&);
    std::filesystem::path home_;
    std::shared_ptr<platform::LockFile> file_;
};

}  // namespace instances
