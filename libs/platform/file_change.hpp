// Changing a file that several launchers (and threads) may change at once.
// A change reads the file, changes what it read and replaces it atomically;
// without a lock two changes read the same record and the later write drops
// the earlier change. So the whole read, change and replacement runs under an
// advisory lock file beside the target ("{name}.lock", an flock, which also
// keeps two threads of one process apart). Readers take no lock: they see the
// old or the new file, never half of one.
#pragma once

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/error.hpp"
#include "platform/files.hpp"
#include "platform/named_lock.hpp"

namespace platform {

// How long a change waits while another launcher changes the same file.
inline constexpr std::chrono::milliseconds change_wait{10000};

// The error a change that waited in vain carries: its `os_code()`.
inline constexpr int change_busy_code = EBUSY;

// "{name}.lock" in the file's folder.
std::filesystem::path change_lock_path(const std::filesystem::path& file);

// The held lock of one file's changes: a `NamedLock`, so letting go removes
// the lock file and none is left beside the player's files.
using ChangeLock = NamedLock;

// Takes the lock of `file`'s changes, waiting up to `wait` (none: as long as
// it takes) while another holder keeps it. The file's folder must exist.
// Waiting in vain fails with "{file} is being changed by another launcher;
// try again" (kind `LockBusy`, `change_busy_code`); a lock file that cannot be opened (a link
// in its place is never followed) fails with "{lock file}: {system text}".
base::Result<ChangeLock> lock_for_change(const std::filesystem::path& file,
                                         std::optional<std::chrono::milliseconds> wait = change_wait);

struct ChangeOptions {
    // How the new bytes are written.
    WriteOptions write = {};
    std::uint64_t read_limit = default_read_limit;
    std::optional<std::chrono::milliseconds> wait = change_wait;
};

// Gets the bytes the file holds now (none when it is missing) and gives the
// bytes to write, or none to leave the file as it is.
using Change = std::function<base::Result<std::optional<std::string>>(const std::optional<std::string>& current)>;

// Read, change and atomic replacement under the file's lock (its folder is
// made first). A read failure other than a missing file, a refused change or
// a failed write ends it with that error and leaves the file as it was.
base::Result<void> change_file(const std::filesystem::path& file, const Change& change,
                               const ChangeOptions& options = {});

}  // namespace platform
