#include "platform/part_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/entries.hpp"

namespace platform {

namespace {
// A big file is handed to the disk in stretches of this size while it is
// written; the stretch `lag` stretches back is waited for and dropped from the
// page cache, so dirty pages do not pile up for the one flush at the end.
constexpr std::uint64_t stretch = 16 << 20;
constexpr std::uint64_t lag = 2;
}  // namespace

base::Result<PartFile> PartFile::create(std::filesystem::path path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return base::fail(base::file_error(path, errno));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return base::fail(base::file_error(path, errno));
    return PartFile(std::move(path), FileDescriptor(fd));
}

PartFile::PartFile(PartFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::move(other.fd_)),
      placed_(std::exchange(other.placed_, true)),
      flushed_(other.flushed_),
      hinting_(other.hinting_),
      written_(other.written_),
      started_(other.started_) {}

PartFile::~PartFile() {
    if (placed_) return;
    fd_.reset();
    ::unlink(path_.c_str());
}

base::Result<void> PartFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        auto n = ::write(fd_.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return base::fail(base::file_error(path_, errno));
        bytes.remove_prefix(static_cast<std::size_t>(n));
        written_ += static_cast<std::uint64_t>(n);
    }
    return write_behind();
}

// Only hints for the disk: the flush in `move_to` still decides. A failed wait
// is reported, since it takes the error that flush would otherwise see.
base::Result<void> PartFile::write_behind() {
    while (hinting_ && written_ - started_ >= stretch) {
        if (::sync_file_range(fd_.get(), static_cast<off_t>(started_), static_cast<off_t>(stretch), SYNC_FILE_RANGE_WRITE) != 0) {
            // A file system without it gets no hints.
            if (errno == EINVAL || errno == ENOSYS || errno == ESPIPE) {
                hinting_ = false;
                return {};
            }
            return base::fail(base::file_error(path_, errno));
        }
        started_ += stretch;
        if (started_ < (lag + 1) * stretch) continue;
        const auto old = static_cast<off_t>(started_ - (lag + 1) * stretch);
        if (::sync_file_range(fd_.get(), old, static_cast<off_t>(stretch),
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
            return base::fail(base::file_error(path_, errno));
        ::posix_fadvise(fd_.get(), old, static_cast<off_t>(stretch), POSIX_FADV_DONTNEED);
    }
    return {};
}

base::Result<void> PartFile::close(bool flush) {
    if (!fd_.is_open()) return {};
    if (flush) TORVANE_TRY(sync_fd(fd_.get(), path_));
    if (::close(fd_.release()) != 0) return base::fail(base::file_error(path_, errno));
    flushed_ = flush;
    return {};
}

base::Result<void> PartFile::move_to(const std::filesystem::path& destination) {
    // A file `close` ended unflushed is flushed all the same.
    if (!fd_.is_open() && !flushed_) TORVANE_TRY(sync_file(path_));
    TORVANE_TRY(close(true));
    TORVANE_TRY(rename_durably(path_, destination));
    placed_ = true;
    return {};
}

base::Result<void> PartFile::move_unflushed_to(const std::filesystem::path& destination) {
    TORVANE_TRY(close(false));
    if (::rename(path_.c_str(), destination.c_str()) != 0) return base::fail(base::file_error(destination, errno));
    placed_ = true;
    return {};
}

}  // namespace platform
