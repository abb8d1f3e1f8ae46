// The pinned jars, read as zip archives through the platform's libzip. One
// open archive is shared by the pool's threads: its directory is read once,
// and every reading thread borrows a libzip handle of its own (a handle is
// not safe to share) over the one open file, read by position. Nothing in
// the directory is trusted: every whole read is checked against the entry's
// recorded size and CRC-32.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/descriptor.hpp"
#include "platform/zip_names.hpp"
#include "base/error.hpp"

namespace torvane_prepare {

struct ArchiveEntry {
    std::size_t index = 0;            // in the archive's directory
    std::string name;                 // UTF-8: the raw name when it is UTF-8, else read as code page 437
    std::uint64_t size = 0;           // uncompressed
    std::uint64_t compressed_size = 0;
    std::uint32_t crc = 0;            // CRC-32 of the uncompressed data
};

// Entries larger than this are refused rather than read into memory.
inline constexpr std::uint64_t max_entry_size = std::uint64_t{1} << 30;

class Archive {
public:
    // The file's directory. "{path}: {error}" with the system's text when the
    // file cannot be opened, the archive reader's when it is no sound zip.
    static base::Result<std::shared_ptr<const Archive>> open(const std::filesystem::path& path);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // In the directory's order.
    const std::vector<ArchiveEntry>& entries() const { return entries_; }
    // The first entry of that name, else null.
    const ArchiveEntry* find(std::string_view name) const;
    // The whole uncompressed content, checked against the recorded size and
    // CRC-32; a failure is the reader's text alone. Safe from any thread.
    base::Result<std::string> read(const ArchiveEntry& entry) const;

    struct Handle;

private:
    Archive() = default;
    base::Result<std::unique_ptr<Handle>> open_handle() const;
    std::unique_ptr<Handle> borrow() const;
    void give_back(std::unique_ptr<Handle> handle) const;

    std::filesystem::path path_;
    platform::FileDescriptor file_;
    std::uint64_t file_size_ = 0;
    std::vector<ArchiveEntry> entries_;
    std::unordered_map<std::string_view, std::size_t> by_name_;
    mutable std::mutex handles_lock_;
    mutable std::vector<std::unique_ptr<Handle>> free_handles_;
};

using SharedArchive = std::shared_ptr<const Archive>;

// Entry names as text: UTF-8 when they are, else code page 437.
using platform::zip::decode_entry_name;

// CRC-32 (the zip format's polynomial), continued from `crc` (0 to start).
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes);

}  // namespace torvane_prepare
