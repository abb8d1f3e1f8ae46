// Single file-system steps on paths: opening a file with the access a caller
// needs, making new files and links, and renames that do or do not replace.
// Failures read "{path}: {system text}" and keep the system's code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.hpp"
#include "platform/descriptor.hpp"
#include "platform/entries.hpp"

namespace platform {

enum class Access { Read, Write, ReadWrite };

struct OpenOptions {
    // A link in the last component is refused (ELOOP), not followed.
    bool no_follow = false;
    // Opened without waiting, so a FIFO in the file's place cannot hang the caller.
    bool no_wait = false;
    // Made with these permission bits when missing (never truncated when present).
    std::optional<std::uint32_t> create = std::nullopt;
};

// A file opened by path; with no `create` it must exist.
base::Result<FileDescriptor> open_file(const std::filesystem::path& path, Access access, OpenOptions options = {});

// A new file for writing with the permission bits `mode`: an existing entry,
// a link included, is an error (EEXIST) and is never written through.
base::Result<FileDescriptor> create_new_file(const std::filesystem::path& path, std::uint32_t mode);

// stat: like `entry_info`, but a link stands for what it points at; a link
// pointing nowhere (and a missing entry) is kind Missing.
base::Result<EntryInfo> followed_entry_info(const std::filesystem::path& path);

// chmod: the permission bits of `path` (a link stands for what it points at).
base::Result<void> change_mode(const std::filesystem::path& path, std::uint32_t mode);

// A symbolic link at `link` holding `target`; the failure names `link`.
base::Result<void> make_symlink(std::string_view target, const std::filesystem::path& link);

// A second name `to` for the file `from`; an existing `to` is an error (EEXIST).
// The failure names `to`.
base::Result<void> hard_link(const std::filesystem::path& from, const std::filesystem::path& to);

// rename, replacing `to`; the failure names `to`.
base::Result<void> rename_entry(const std::filesystem::path& from, const std::filesystem::path& to);

// rename that never replaces: an existing `to` is an error (EEXIST). The failure names `to`.
base::Result<void> rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
