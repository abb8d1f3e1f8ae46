/*
 * Adds up sizes by recursion over open descriptors: the public entry opens the top folder and the
 * walker calls itself for each folder it meets. A descriptor handed to the walker is its to close.
 */
#include "platform/entries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Walks by descriptor (openat with O_NOFOLLOW), so a link swapped in for a
// folder is never entered.
std::uint64_t size_below(int folder_fd) {
    // On success the stream owns folder_fd and closedir releases it; only a failure leaves it to
    // be closed by hand.
    DIR* dir = ::fdopendir(folder_fd);
    if (!dir) {
        ::close(folder_fd);
        return 0;
    }
    std::uint64_t total = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A folder's own st_size is left out; only what lies below it counts.
        if (S_ISDIR(info.st_mode)) {
            int child = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) total += size_below(child);
            continue;
        }
        total += static_cast<std::uint64_t>(info.st_size);
    }
    ::closedir(dir);
    return total;
}

}  // namespace

std::uint64_t folder_size(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd < 0 ? 0 : size_below(fd);
}

}  // namespace platform
