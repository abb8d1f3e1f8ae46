/*
 * Opens the file and takes two whole-file locks in turn, the record lock first, returning the
 * descriptor only when both are held.
 */
#include "platform/session_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace platform {
namespace {

base::Result<void> lock_failure(int code) {
    // fcntl may report a conflict as EACCES or EAGAIN, flock as EWOULDBLOCK.
    if (code == EAGAIN || code == EACCES || code == EWOULDBLOCK)
        return base::fail(lock_busy_error());
    return base::fail(lock_failed_error(code));
}

}  // namespace

base::Result<LockFile> lock_session_file(const std::filesystem::path& path) {
    LockFile file(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    // Zeroed because F_OFD_SETLK demands an `l_pid` of 0.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;  // to the end, however far it grows
    while (::fcntl(file.fd(), F_OFD_SETLK, &whole) != 0) {
        if (errno == EINTR) continue;
        // `lock_failure` always returns an error, so this leaves the function and the loop repeats
        // only after EINTR.
        TORVANE_TRY(lock_failure(errno));
    }
    while (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        TORVANE_TRY(lock_failure(errno));
    }
    return file;
}

}  // namespace platform
