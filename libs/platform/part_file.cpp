#include "platform/part_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/entries.hpp"

namespace platform {

Result<PartFile> PartFile::create(std::filesystem::path path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail(file_error(path, errno));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(file_error(path, errno));
    return PartFile(std::move(path), FileDescriptor(fd));
}

PartFile::PartFile(PartFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::move(other.fd_)), placed_(std::exchange(other.placed_, true)) {}

PartFile::~PartFile() {
    if (placed_) return;
    fd_.reset();
    ::unlink(path_.c_str());
}

Result<void> PartFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        auto n = ::write(fd_.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(file_error(path_, errno));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Result<void> PartFile::move_to(const std::filesystem::path& destination) {
    TORVANE_TRY(sync_fd(fd_.get(), path_));
    if (::close(fd_.release()) != 0) return fail(file_error(path_, errno));
    TORVANE_TRY(rename_durably(path_, destination));
    placed_ = true;
    return {};
}

}  // namespace platform
