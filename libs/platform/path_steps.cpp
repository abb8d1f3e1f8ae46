/*
 * Thin steps over single system calls that share no state. A failed step builds its error at once,
 * while errno still belongs to that call, and the steps that take two paths blame the new name.
 * Opened files come back as owning descriptors that are closed on exec.
 */
#include "platform/path_steps.hpp"
#include "platform/stat_info.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
using detail::info_of;

base::Result<FileDescriptor> open_file(const std::filesystem::path& path, Access access, OpenOptions options) {
    int flags = O_CLOEXEC;
    switch (access) {
        case Access::Read: flags |= O_RDONLY; break;
        case Access::Write: flags |= O_WRONLY; break;
        case Access::ReadWrite: flags |= O_RDWR; break;
    }
    if (options.no_follow) flags |= O_NOFOLLOW;
    if (options.no_wait) flags |= O_NONBLOCK;
    // Presence decides, not the value: `create` holding 0 still makes the file. The mask below
    // drops file-type bits, so 0100644 becomes 0644, and the umask then applies to a new file.
    if (options.create) flags |= O_CREAT;
    FileDescriptor file(::open(path.c_str(), flags, static_cast<mode_t>(options.create.value_or(0) & 07777)));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    return file;
}

base::Result<FileDescriptor> create_new_file(const std::filesystem::path& path, std::uint32_t mode) {
    // O_EXCL makes the check and the creation one step, so no other program can slip an entry in
    // between.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               static_cast<mode_t>(mode & 07777)));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    return file;
}

base::Result<EntryInfo> followed_entry_info(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Only ENOENT is an answer; a folder that may not be searched (EACCES) stays a failure and
        // does not pass for a missing entry.
        if (errno == ENOENT) return EntryInfo{};
        return base::fail(base::file_error(path, errno));
    }
    return detail::info_of(info);
}

base::Result<void> change_mode(const std::filesystem::path& path, std::uint32_t mode) {
    if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) return base::fail(base::file_error(path, errno));
    return {};
}

base::Result<void> make_symlink(std::string_view target, const std::filesystem::path& link) {
    // The target is stored unchecked and may point nowhere; the copy supplies the terminator.
    if (::symlink(std::string(target).c_str(), link.c_str()) != 0) return base::fail(base::file_error(link, errno));
    return {};
}

base::Result<void> hard_link(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Both names must lie on one file system, else this fails with EXDEV.
    if (::link(from.c_str(), to.c_str()) != 0) return base::fail(base::file_error(to, errno));
    return {};
}

base::Result<void> rename_entry(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return base::fail(base::file_error(to, errno));
    return {};
}

base::Result<void> rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The kernel checks and renames in one step. A file system without this flag gives an error;
    // there is no fall-back to a plain rename, which could replace `to`.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return base::fail(base::file_error(to, errno));
    return {};
}

}  // namespace platform
