/*
 * Opens, lists, creates and removes entries relative to a folder's open descriptor, with helpers
 * for reading, writing and examining open files. The kernel resolves each name against that
 * descriptor, while the path stored beside it serves error messages. A walk opens its starting
 * folder by path and goes down through open_folder. Failures carry the errno of the call that
 * failed.
 */
#include "platform/walk.hpp"
#include "platform/stat_info.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
using detail::info_of;
namespace {

// With these flags a link in place of the folder makes the open fail instead of leading the walk
// elsewhere.
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

base::Result<Folder> Folder::open(const std::filesystem::path& path, bool follow_link) {
    // O_NOFOLLOW concerns the last component alone; links among the parents are followed either
    // way.
    FileDescriptor fd(::open(path.c_str(), follow_link ? folder_flags & ~O_NOFOLLOW : folder_flags));
    if (!fd.is_open()) return base::fail(base::file_error(path, errno));
    return Folder(std::move(fd), path);
}

base::Result<Folder> Folder::open_folder(std::string_view name) const {
    const auto path = path_ / name;
    // The copy into a std::string gives the call a terminating NUL, which a string_view need not
    // have.
    FileDescriptor fd(::openat(fd_.get(), std::string(name).c_str(), folder_flags));
    if (!fd.is_open()) return base::fail(base::file_error(path, errno));
    return Folder(std::move(fd), path);
}

base::Result<FileDescriptor> Folder::open_file(std::string_view name) const {
    // O_NONBLOCK lets the open of a FIFO return at once even when nobody writes to it.
    FileDescriptor fd(::openat(fd_.get(), std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.is_open()) return base::fail(base::file_error(path_ / name, errno));
    return fd;
}

base::Result<FileDescriptor> Folder::create_file(std::string_view name, std::uint32_t mode) const {
    // The process umask may take bits away from mode; set_mode on the open descriptor sets them
    // exactly.
    FileDescriptor fd(::openat(fd_.get(), std::string(name).c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode)));
    if (!fd.is_open()) return base::fail(base::file_error(path_ / name, errno));
    return fd;
}

base::Result<void> Folder::make_folder(std::string_view name, std::uint32_t mode) const {
    if (::mkdirat(fd_.get(), std::string(name).c_str(), static_cast<mode_t>(mode)) != 0)
        return base::fail(base::file_error(path_ / name, errno));
    return {};
}

base::Result<EntryInfo> Folder::entry(std::string_view name) const {
    struct stat info {};
    if (::fstatat(fd_.get(), std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // Absence is an answer here, not a failure: the caller gets a default EntryInfo.
        if (errno == ENOENT) return EntryInfo{};
        return base::fail(base::file_error(path_ / name, errno));
    }
    return info_of(info);
}

base::Result<std::vector<std::string>> Folder::names() const {
    // The listing reads through its own descriptor, so this one stays usable.
    const int copy = ::openat(fd_.get(), ".", folder_flags);
    // Opening "." gives a separate read position. A dup would share one, and a second listing
    // would begin where the first ended.
    if (copy < 0) return base::fail(base::file_error(path_, errno));
    DIR* listing = ::fdopendir(copy);
    if (listing == nullptr) {
        // Until fdopendir succeeds the descriptor is still ours to close; afterwards closedir
        // closes it.
        const int code = errno;
        ::close(copy);
        return base::fail(base::file_error(path_, code));
    }
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            const int code = errno;
            ::closedir(listing);
            if (code != 0) return base::fail(base::file_error(path_, code));
            return names;
        }
        // The view points into memory that the next readdir may reuse; emplace_back makes the copy
        // that stays.
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
}

base::Result<void> Folder::set_mode(std::uint32_t mode) const {
    if (::fchmod(fd_.get(), static_cast<mode_t>(mode)) != 0) return base::fail(base::file_error(path_, errno));
    return {};
}

base::Result<void> set_mode(int fd, std::uint32_t mode, const std::filesystem::path& path) {
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return base::fail(base::file_error(path, errno));
    return {};
}

// Works depth first, since a folder can be removed only when empty. Each level keeps its folder
// open while its children go, so the number of open descriptors grows with the depth of the tree.
base::Result<void> Folder::remove_tree(std::string_view name) const {
    const std::string entry_name(name);
    auto info = entry(name);
    if (!info) return base::fail(info.error());
    if (info->kind == EntryKind::Missing) return {};
    if (info->kind == EntryKind::Folder) {
        auto inner = open_folder(name);
        // Swapped for something else since it was looked at: removed as that.
        if (!inner && inner.error().os_code() != ELOOP && inner.error().os_code() != ENOTDIR) return base::fail(inner.error());
        if (inner) {
            // The names are collected before anything is removed, so the removals cannot disturb
            // the listing.
            auto names = inner->names();
            if (!names) return base::fail(names.error());
            for (const auto& child : *names)
                if (auto removed = inner->remove_tree(child); !removed) return removed;
            // ENOENT means that someone else removed it first, which is the wanted result.
            if (::unlinkat(fd_.get(), entry_name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) return {};
            return base::fail(base::file_error(path_ / name, errno));
        }
    }
    // Reached by files and links, and by a folder that was replaced before it could be opened.
    // Without AT_REMOVEDIR the call removes the link itself and refuses a folder.
    if (::unlinkat(fd_.get(), entry_name.c_str(), 0) == 0 || errno == ENOENT) return {};
    return base::fail(base::file_error(path_ / name, errno));
}

base::Result<void> Folder::sync() const { return sync_fd(fd_.get(), path_); }

base::Result<void> Folder::sync_file_system() const {
    while (::syncfs(fd_.get()) != 0) {
        if (errno != EINTR) return base::fail(base::file_error(path_, errno));
    }
    return {};
}

base::Result<EntryInfo> descriptor_info(int fd, const std::filesystem::path& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return base::fail(base::file_error(path, errno));
    return info_of(info);
}

// False as well when either descriptor cannot be examined, so true means a proven match.
bool same_file(int a, int b) {
    struct stat first {}, second {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

FileId file_id(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return {};
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Fails on a pipe or socket, which has no position to set.
base::Result<void> rewind(int fd, const std::filesystem::path& path) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return base::fail(base::file_error(path, errno));
    return {};
}

// May return fewer bytes than asked for before the end is reached, so a caller who needs an exact
// amount has to loop.
base::Result<std::size_t> read_some(int fd, char* buffer, std::size_t size, const std::filesystem::path& path) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return base::fail(base::file_error(path, errno));
    }
}

// Can come up short like read_some; a loop has to move offset and buffer on by the count returned.
base::Result<std::size_t> read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset,
                                  const std::filesystem::path& path) {
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, size, static_cast<off_t>(offset));
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return base::fail(base::file_error(path, errno));
    }
}

// On failure some of the bytes may already be in the file, and the result does not say how many.
base::Result<void> write_all(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return base::fail(base::file_error(path, errno));
        }
        // A write may take only a part: if 4 of 10 bytes went out, the next round offers the other
        // 6.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}

}  // namespace platform
