// A file written piece by piece under a temporary name (a download), then
// flushed and renamed into place; removed again when it never gets there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

class PartFile {
public:
    // Makes `path` a new, empty file: a leftover entry of that name (a link
    // included) is removed first, never written through. A failure reads
    // "{path}: {system text}".
    static base::Result<PartFile> create(std::filesystem::path path);

    PartFile(PartFile&& other) noexcept;
    PartFile& operator=(PartFile&&) = delete;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile();

    const std::filesystem::path& path() const { return path_; }
    base::Result<void> write(std::string_view bytes);
    // Ends the writing: flushes the bytes to the disk when `flush` says so,
    // and closes the file. Done first, it tells a failure of the bytes apart
    // from one of the rename that `move_to` or `move_unflushed_to` then does.
    base::Result<void> close(bool flush);
    // Flushes and closes the file (unless `close` did), renames it over
    // `destination` and flushes the folder. A failed rename reads
    // "{destination}: {system text}".
    base::Result<void> move_to(const std::filesystem::path& destination);
    // Closes the file (unless `close` did) and renames it over `destination`,
    // flushing neither: for a caller that flushes many placed files together
    // (`sync_files`).
    base::Result<void> move_unflushed_to(const std::filesystem::path& destination);

private:
    PartFile(std::filesystem::path path, FileDescriptor fd) : path_(std::move(path)), fd_(std::move(fd)) {}
    std::filesystem::path path_;
    // Starts the disk on each finished stretch of a big file while the rest
    // arrives, so the flush at the end is short.
    base::Result<void> write_behind();

    FileDescriptor fd_;
    bool placed_ = false;
    bool flushed_ = false;
    bool hinting_ = true;
    std::uint64_t written_ = 0;
    std::uint64_t started_ = 0;
};

}  // namespace platform
