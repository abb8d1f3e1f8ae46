// What a stat call says of an entry, in the platform's terms. Private to the
// platform library: the walk, the entry checks and the path steps share it.
#pragma once

#include <sys/stat.h>

#include "platform/entries.hpp"

namespace platform::detail {

inline EntryKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return EntryKind::File;
    if (S_ISDIR(mode)) return EntryKind::Folder;
    if (S_ISLNK(mode)) return EntryKind::Link;
    if (S_ISFIFO(mode)) return EntryKind::Fifo;
    if (S_ISSOCK(mode)) return EntryKind::Socket;
    return EntryKind::Device;
}

inline EntryInfo info_of(const struct stat& info) {
    EntryInfo entry;
    entry.kind = kind_of(info.st_mode);
    entry.mode = static_cast<std::uint32_t>(info.st_mode & 07777);
    entry.size = static_cast<std::uint64_t>(info.st_size);
    entry.modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    entry.changed_ns = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    entry.device = static_cast<std::uint64_t>(info.st_dev);
    entry.inode = static_cast<std::uint64_t>(info.st_ino);
    return entry;
}

}  // namespace platform::detail
