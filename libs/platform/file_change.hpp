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
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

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
// the lock file and none is left beside the player's files. Threads of this
// process that wait for the same file take their turns in the order they
// came, so a busy saver cannot keep retaking the lock from one that waits.
class ChangeLock {
public:
    // One waiter's place in this process's queue for one lock file.
    class Turn {
    public:
        Turn() = default;
        Turn(std::string key, std::uint64_t id) : key_(std::move(key)), id_(id) {}
        Turn(Turn&& other) noexcept : key_(std::move(other.key_)), id_(std::exchange(other.id_, 0)) {}
        Turn& operator=(Turn&& other) noexcept;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { leave(); }

    private:
        void leave();

        std::string key_;
        std::uint64_t id_ = 0;
    };

    ChangeLock() = default;
    ChangeLock(Turn turn, NamedLock file) : turn_(std::move(turn)), file_(std::move(file)) {}
    ChangeLock(ChangeLock&&) noexcept = default;
    ChangeLock& operator=(ChangeLock&& other) noexcept {
        // The file before the turn, as on release.
        file_ = std::move(other.file_);
        turn_ = std::move(other.turn_);
        return *this;
    }

    bool is_held() const { return file_.is_held(); }

private:
    // Declared first so it is let go last: the next in line finds the file free.
    Turn turn_;
    NamedLock file_;
};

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
