/*
 * Reads what an entry is, removes or renames it, and flushes files and folders. sync_file and
 * sync_folder open their path through sync_path, and sync_fd does the waiting. rename_durably
 * builds on sync_folder, since a rename changes folders and not the file's content.
 */
#include "platform/entries.hpp"
#include "platform/stat_info.hpp"
#include "platform/descriptor.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
using detail::info_of;
namespace {

base::Result<void> sync_path(const std::filesystem::path& path, int flags) {
    FileDescriptor file(::open(path.c_str(), flags | O_CLOEXEC));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    return sync_fd(file.get(), path);
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    // A bare name such as "a.txt" has an empty parent, which open would refuse; "." names the same
    // folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::size_t longest_name(const std::filesystem::path& folder) {
    constexpr std::size_t usual = 255;
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 for an error and for "no limit" alike, and both fall back to 255.
    return most > 0 ? static_cast<std::size_t>(most) : usual;
}

base::Result<EntryInfo> entry_info(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // Only ENOENT counts as missing; a path that runs through a plain file (ENOTDIR), for
        // example, is an error.
        if (errno == ENOENT) return EntryInfo{};
        return base::fail(base::file_error(path, errno));
    }
    return detail::info_of(info);
}

base::Result<void> remove_file(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) return base::fail(base::file_error(path, errno));
    return {};
}

base::Result<void> sync_fd(int fd, const std::filesystem::path& path) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return base::fail(base::file_error(path, errno));
    }
    return {};
}

base::Result<void> sync_file(const std::filesystem::path& path) { return sync_path(path, O_RDONLY); }
base::Result<void> sync_folder(const std::filesystem::path& path) { return sync_path(path, O_RDONLY | O_DIRECTORY); }

base::Result<void> rename_durably(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return base::fail(base::file_error(to, errno));
    const auto target_folder = folder_of(to);
    // The rename has already taken effect, so an error from here on concerns only the flush.
    if (auto synced = sync_folder(target_folder); !synced) return synced;
    // Compared as written: "a" and "./a" count as different, which costs just a second flush.
    if (folder_of(from) != target_folder) return sync_folder(folder_of(from));
    return {};
}

}  // namespace platform
