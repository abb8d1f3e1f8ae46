// Locks between processes (flock: per open file, never waiting).
#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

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

// Taking turns on a lock file between processes that poll it. A poller that
// has just let go would otherwise retake the lock at once, ahead of others
// sleeping between their polls, and could keep them out for as long as it
// works. So waiters mark the file while they wait (a shared record lock on a
// byte the whole-file flock never looks at), and a newcomer that sees a mark
// waits one step before its first try, letting a waiter go first.
class WaitMark {
public:
    WaitMark() = default;
    // Marks the file open at `fd` as waited for, as long as this lives (it must
    // go before the descriptor is closed). A mark that cannot be set only
    // costs the turn-taking, so it is not an error.
    explicit WaitMark(int fd);
    WaitMark(WaitMark&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    WaitMark& operator=(WaitMark&&) = delete;
    WaitMark(const WaitMark&) = delete;
    WaitMark& operator=(const WaitMark&) = delete;
    ~WaitMark();

private:
    int fd_ = -1;
};

// Whether another open of the file (this process's or another's) marks it as
// waited for; the caller's own mark does not count.
bool others_wait(int fd);
// The refusals above, for other kinds of lock.
base::Error lock_busy_error();
base::Error lock_failed_error(int code);

}  // namespace platform
