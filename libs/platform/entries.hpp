// Entries read without following links, folder sizes, and flushing to disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "base/error.hpp"

namespace platform {

enum class EntryKind { Missing, File, Folder, Link, Fifo, Socket, Device };

struct EntryInfo {
    EntryKind kind = EntryKind::Missing;
    std::uint32_t mode = 0;            // permission bits (07777)
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;      // last write, nanoseconds since 1970
    std::int64_t changed_ns = 0;       // last change of content or metadata (a rename too)
    std::uint64_t device = 0;          // with `inode`, which file this is
    std::uint64_t inode = 0;
};

// lstat: "not found" is kind Missing, other failures "{path}: {system text}".
base::Result<EntryInfo> entry_info(const std::filesystem::path& path);
// Links, FIFOs, sockets and devices: entries a data tree must never hold.
inline bool is_special(EntryKind kind) {
    return kind == EntryKind::Link || kind == EntryKind::Fifo || kind == EntryKind::Socket ||
           kind == EntryKind::Device;
}

// The most bytes one name in `folder` may have on its file system (255 when
// the system doesn't say).
std::size_t longest_name(const std::filesystem::path& folder);

// unlink of a file or link: a failure (not found included, with `not_found()`)
// reads "{path}: {system text}".
base::Result<void> remove_file(const std::filesystem::path& path);

// The total size in bytes of every entry below `folder`, sub-folders included.
// Links count their own size and are never followed; entries (and folders)
// that cannot be read count nothing.
std::uint64_t folder_size(const std::filesystem::path& folder);

// fsync of a descriptor; the failure reads "{path}: {system text}".
base::Result<void> sync_fd(int fd, const std::filesystem::path& path);
base::Result<void> sync_file(const std::filesystem::path& path);
base::Result<void> sync_folder(const std::filesystem::path& path);
// rename, then a flush of the target's folder (and the source's when it differs).
base::Result<void> rename_durably(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
