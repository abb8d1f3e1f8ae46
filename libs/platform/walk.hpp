// Folders held open by descriptor, for tree walks that never follow a link:
// every entry is reached from its folder's descriptor with O_NOFOLLOW, so an
// entry swapped for a link after it was looked at is refused, not followed,
// and a folder renamed away meanwhile is still the one being read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/descriptor.hpp"
#include "platform/entries.hpp"

namespace platform {

// Failures read "{path}: {system text}" with the entry's path; a link where a
// folder or file was expected fails with ELOOP or ENOTDIR.
class Folder {
public:
    // `path` itself, which must be a folder and not a link (its parents may
    // be); `follow_link` lets a link name the folder, for a walk's starting point.
    static base::Result<Folder> open(const std::filesystem::path& path, bool follow_link = false);

    base::Result<Folder> open_folder(std::string_view name) const;
    // Read-only and without waiting (a FIFO swapped in cannot hang the reader).
    base::Result<FileDescriptor> open_file(std::string_view name) const;
    // A new file for writing; an existing entry (a link included) is an error.
    base::Result<FileDescriptor> create_file(std::string_view name, std::uint32_t mode) const;
    // A new folder; an existing entry is an error.
    base::Result<void> make_folder(std::string_view name, std::uint32_t mode) const;
    // An entry's metadata without following it; a missing entry is kind Missing.
    base::Result<EntryInfo> entry(std::string_view name) const;
    // The names in the folder, without "." and "..", in listing order.
    base::Result<std::vector<std::string>> names() const;
    base::Result<void> set_mode(std::uint32_t mode) const;
    base::Result<void> sync() const;
    // Flushes everything written to the file system that holds this folder
    // (syncfs): one call in place of a flush per file of a big copy.
    base::Result<void> sync_file_system() const;
    // Removes `name` and, for a folder, everything in it, each entry from its
    // folder's descriptor: a link is removed as a link, never followed, even
    // when it takes a folder's place during the removal. A missing entry is no
    // error; the first failure ends it.
    base::Result<void> remove_tree(std::string_view name) const;

    const std::filesystem::path& path() const { return path_; }

private:
    Folder(FileDescriptor fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}
    FileDescriptor fd_;
    std::filesystem::path path_;
};

// The metadata of an open file.
base::Result<EntryInfo> descriptor_info(int fd, const std::filesystem::path& path);
// Same file: the same device and inode.
bool same_file(int a, int b);
// The device and inode of an open file, kept to recognise it after it was closed.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};
// All zero when the file's metadata cannot be read.
FileId file_id(int fd);
// The permission bits of an open file.
base::Result<void> set_mode(int fd, std::uint32_t mode, const std::filesystem::path& path);
// Back to the start of an open file, for reading it again.
base::Result<void> rewind(int fd, const std::filesystem::path& path);
// One read; 0 at the end; interrupted reads are retried.
base::Result<std::size_t> read_some(int fd, char* buffer, std::size_t size, const std::filesystem::path& path);
// One read at `offset`, leaving the descriptor's own position alone, so
// several readers may share one open file; 0 at the end.
base::Result<std::size_t> read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset,
                                  const std::filesystem::path& path);
// All of `bytes`; interrupted writes are retried.
base::Result<void> write_all(int fd, std::string_view bytes, const std::filesystem::path& path);

}  // namespace platform
