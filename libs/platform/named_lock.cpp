#include "platform/named_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/environment.hpp"
#include "platform/folders.hpp"
#include "platform/locks.hpp"

namespace platform {
namespace fs = std::filesystem;

base::Result<fs::path> run_folder() {
    fs::path folder;
    if (auto runtime = env::absolute_path("XDG_RUNTIME_DIR"))
        folder = *runtime / "torvane-launcher";
    else
        folder = temp_folder() / fmt::format("torvane-launcher-{}", ::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return base::fail(base::file_error(folder, errno));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return base::fail(base::file_error(folder, errno));
    // In a shared temporary folder someone else may have made the name first.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return base::fail(fmt::format("{} isn't a private folder of this user", base::display(folder)));
    return folder;
}

base::Result<NamedLock> NamedLock::take(fs::path path, bool wait) {
    for (;;) {
        FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.is_open()) return base::fail(base::file_error(path, errno));
        TORVANE_TRY(wait ? wait_for_lock_fd(fd.get(), LockMode::Exclusive) : lock_fd(fd.get(), LockMode::Exclusive));
        struct stat held {}, named {};
        if (::fstat(fd.get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return NamedLock(std::move(path), std::move(fd));
        // The last holder removed this file as it let go: the name's lock is the file there now.
    }
}

NamedLock& NamedLock::operator=(NamedLock&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        fd_ = std::move(other.fd_);
    }
    return *this;
}

void NamedLock::release() {
    if (!fd_.is_open()) return;
    // Removed while still held, so no one locks a file that is about to go.
    ::unlink(path_.c_str());
    fd_.reset();
}

base::Result<fs::path> folder_lock_path(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return base::fail(base::file_error(folder, errno));
    TORVANE_TRY_ASSIGN(auto run, run_folder());
    return run / fmt::format("folder-{:x}-{:x}.lock", static_cast<std::uint64_t>(info.st_dev),
                             static_cast<std::uint64_t>(info.st_ino));
}

}  // namespace platform
