// Locks between processes (flock: per open file, never waiting).
#pragma once

#include <filesystem>
#include <string_view>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

inline constexpr std::string_view lock_would_block_text =
    "lock acquisition failed because the operation would block";
inline constexpr std::string_view lock_io_error_text = "lock acquisition failed due to I/O error";

enum class LockMode { Shared, Exclusive };

// An open, locked file; closing it releases the lock.
class LockFile {
public:
    LockFile() = default;
    explicit LockFile(int fd) : fd_(fd) {}
    bool is_open() const { return fd_.is_open(); }
    int fd() const { return fd_.get(); }

private:
    FileDescriptor fd_;
};

// Opens `path` for reading and writing (created when missing, never truncated)
// and locks it whole without waiting. An open failure reads "{path}: {system text}";
// a refused lock carries only the reason for the caller's sentence: kind
// `LockBusy` (`lock_would_block_text`) or `LockFailed` (`lock_io_error_text`).
base::Result<LockFile> open_locked(const std::filesystem::path& path, LockMode mode);
// The same lock on an already open descriptor.
base::Result<void> lock_fd(int fd, LockMode mode);
// The same, waiting as long as another holder keeps it.
base::Result<void> wait_for_lock_fd(int fd, LockMode mode);
// Opens `path` as `open_locked` does and waits for the lock.
base::Result<LockFile> open_locked_waiting(const std::filesystem::path& path, LockMode mode);
bool lock_would_block(const base::Error& error);
// The refusals above, for other kinds of lock.
base::Error lock_busy_error();
base::Error lock_failed_error(int code);

}  // namespace platform
