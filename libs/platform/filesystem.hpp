// Locks, standard folders, entry checks and flushing. Included by platform.hpp.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// ---- Console ----

// A child inherits its parent's terminal here, so there is nothing to attach.
inline Result<void> attach_parent_console() { return {}; }

// ---- Locks between processes (flock: per open file, never waiting) ----

inline constexpr std::string_view lock_would_block_text =
    "lock acquisition failed because the operation would block";
inline constexpr std::string_view lock_io_error_text = "lock acquisition failed due to I/O error";

enum class LockMode { Shared, Exclusive };

// An open, locked file; closing it releases the lock.
class LockFile {
public:
    LockFile() = default;
    explicit LockFile(int fd) : fd_(fd) {}
    LockFile(LockFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile();
    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Opens `path` for reading and writing (created when missing, never truncated)
// and locks it whole without waiting. An open failure reads "{path}: {system text}";
// a refused lock carries only the reason (`lock_would_block_text`, with
// `lock_would_block()` true, or `lock_io_error_text`) for the caller's sentence.
Result<LockFile> open_locked(const std::filesystem::path& path, LockMode mode);
// The same lock on an already open descriptor.
Result<void> lock_fd(int fd, LockMode mode);
bool lock_would_block(const Error& error);

// ---- Standard folders (XDG base directories) ----

// $HOME, else the password database's home folder; none when neither gives an absolute path.
std::optional<std::filesystem::path> home_folder();
// $XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> data_folder();
// $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::filesystem::path> config_folder();
// $XDG_CACHE_HOME, else ~/.cache.
std::optional<std::filesystem::path> cache_folder();
// $TMPDIR, else /tmp.
std::filesystem::path temp_folder();

// ---- Entries read without following links ----

enum class EntryKind { Missing, File, Folder, Link, Fifo, Socket, Device };

struct EntryInfo {
    EntryKind kind = EntryKind::Missing;
    std::uint32_t mode = 0;            // permission bits (07777)
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;      // last write, nanoseconds since 1970
};

// lstat: "not found" is kind Missing, other failures "{path}: {system text}".
Result<EntryInfo> entry_info(const std::filesystem::path& path);
// Links, FIFOs, sockets and devices: entries a data tree must never hold.
inline bool is_special(EntryKind kind) {
    return kind == EntryKind::Link || kind == EntryKind::Fifo || kind == EntryKind::Socket ||
           kind == EntryKind::Device;
}

// The total size in bytes of every entry below `folder`, sub-folders included.
// Links count their own size and are never followed; entries (and folders)
// that cannot be read count nothing.
std::uint64_t folder_size(const std::filesystem::path& folder);

// ---- Flushing to disk ----

// fsync of a descriptor; the failure reads "{path}: {system text}".
Result<void> sync_fd(int fd, const std::filesystem::path& path);
Result<void> sync_file(const std::filesystem::path& path);
Result<void> sync_folder(const std::filesystem::path& path);
// rename, then a flush of the target's folder (and the source's when it differs).
Result<void> rename_durably(const std::filesystem::path& from, const std::filesystem::path& to);

// ---- Text and paths ----

// Invalid UTF-8 sequences replaced by U+FFFD, then every character lower-cased.
std::string lower_text(std::string_view text);
// Equal but for the case of ASCII letters (header names, digests, program names).
bool ascii_iequal(std::string_view a, std::string_view b);
// Invalid UTF-8 sequences replaced by U+FFFD.
std::string lossy_text(std::string_view text);

// A lies within B when B's components, as text and lower-cased, are a prefix of
// A's; equal paths lie within each other.
bool path_within(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace platform
