/*
 * Wraps flock for whole-file locks, and uses record locks on one byte of the same file as marks
 * left by waiters. The opening functions create the file if needed, then pass its descriptor to
 * the trying or the waiting lock call. Marks and locks do not affect each other; a caller has to
 * set and query the marks itself.
 */
#include "platform/locks.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace platform {

base::Result<void> lock_fd(int fd, LockMode mode) {
    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (;;) {
        if (::flock(fd, operation) == 0) return {};
        // A signal can interrupt the call before it is decided, so it is tried again rather than
        // reported.
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return base::fail(lock_busy_error());
        return base::fail(lock_failed_error(errno));
    }
}

base::Result<void> wait_for_lock_fd(int fd, LockMode mode) {
    const int operation = mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH;
    for (;;) {
        if (::flock(fd, operation) == 0) return {};
        if (errno == EINTR) continue;
        return base::fail(lock_failed_error(errno));
    }
}

base::Error lock_busy_error() {
    return base::Error(base::ErrorKind::LockBusy, std::string(lock_would_block_text), EWOULDBLOCK);
}

base::Error lock_failed_error(int code) {
    return base::Error(base::ErrorKind::LockFailed, std::string(lock_io_error_text), code);
}

bool lock_would_block(const base::Error& error) { return error.kind() == base::ErrorKind::LockBusy; }

base::Result<LockFile> open_locked(const std::filesystem::path& path, LockMode mode) {
    // Owned from here on, so the descriptor is closed if the lock is refused.
    LockFile file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    TORVANE_TRY(lock_fd(file.fd(), mode));
    return file;
}

namespace {

// The byte the waiters' marks lock: past anything a lock file holds, and flock
// and record locks never meet on Linux.
constexpr off_t wait_mark_byte = 1;

struct flock mark_record(short type) {
    // Zeroing matters: open-file-description locks require l_pid to be 0.
    struct flock record {};
    record.l_type = type;
    record.l_whence = SEEK_SET;
    record.l_start = wait_mark_byte;
    record.l_len = 1;
    return record;
}

}  // namespace

WaitMark::WaitMark(int fd) {
    // A read lock is shared, so several waiters can mark the byte at once; it needs a descriptor
    // open for reading. On failure fd_ stays -1 and the destructor has nothing to undo.
    auto record = mark_record(F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &record) == 0) fd_ = fd;
}

WaitMark::~WaitMark() {
    if (fd_ < 0) return;
    auto record = mark_record(F_UNLCK);
    (void)::fcntl(fd_, F_OFD_SETLK, &record);
}

bool others_wait(int fd) {
    // Open-file-description locks: another open of the file in this process counts too.
    auto record = mark_record(F_WRLCK);
    // Asks whether a write lock could be placed, without placing it. Any other waiter's read lock
    // would conflict and is reported in `record`; with no conflict the type comes back as F_UNLCK.
    // A failed query counts as nobody waiting.
    if (::fcntl(fd, F_OFD_GETLK, &record) != 0) return false;
    return record.l_type != F_UNLCK;
}

base::Result<LockFile> open_locked_waiting(const std::filesystem::path& path, LockMode mode) {
    LockFile file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    TORVANE_TRY(wait_for_lock_fd(file.fd(), mode));
    return file;
}

}  // namespace platform
