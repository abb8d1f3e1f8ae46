// Files made new and flushed, and removals that report the system's error: the
// small file-system steps of installing, uninstalling and moving data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

// A new file holding `bytes`, flushed to the disk. It is created exclusively and
// never through a link; when writing fails it is removed again. Failures read
// "{path}: {system text}".
base::Result<void> write_new_file(const std::filesystem::path& path, std::string_view bytes, std::uint32_t mode = 0644);

// A file made or emptied for writing, never through a link, with exactly the
// permission bits `mode & 0777` (no setuid, setgid or sticky bit, whatever the
// umask). Failures read "{path}: {system text}".
base::Result<FileDescriptor> create_plain_file(const std::filesystem::path& path, std::uint32_t mode);

// An empty folder; failures read "{path}: {system text}".
base::Result<void> remove_empty_folder(const std::filesystem::path& path);
// An existing file (never through a link) emptied and written again in place,
// keeping its permission bits, then flushed; failures read "{path}: {system text}".
base::Result<void> overwrite_file(const std::filesystem::path& path, std::string_view bytes);
// One new folder level (its parent must exist; an existing entry is an error).
base::Result<void> make_folder(const std::filesystem::path& path, std::uint32_t mode = 0755);

// A new folder of this process alone (mkdtemp): `{parent}/{prefix}XXXXXX`
// with six random characters; its parent must exist. Failures read
// "{parent}: {system text}".
base::Result<std::filesystem::path> make_unique_folder(const std::filesystem::path& parent, std::string_view prefix);

// A lock file, opened for reading and writing, created when missing and never
// truncated; failures read "{path}: {system text}".
base::Result<FileDescriptor> open_lock_file(const std::filesystem::path& path);

// A plain file (not a link) owned by the user this process runs as: what a
// shared temporary folder may hold of ours.
bool is_own_plain_file(const std::filesystem::path& path);

// This boot's id (the kernel's random boot_id): writes not yet flushed when it
// was another are gone if the machine stopped meanwhile. None when the system
// does not tell.
std::optional<std::string> boot_id();

// fsync of many files at once: the disk is handed all of their writes before
// the first wait, and the waits overlap, so a batch costs about one flush
// instead of one per file. The first failure in the given order is reported.
base::Result<void> sync_files(std::span<const std::filesystem::path> paths);

}  // namespace platform
