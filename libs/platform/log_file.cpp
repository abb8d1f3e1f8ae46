/*
 * Opens or creates a log without truncating it, and returns a descriptor the caller owns or the
 * system's error for that path.
 */
#include "platform/log_file.hpp"

#include <cerrno>
#include <fcntl.h>

namespace platform {

base::Result<FileDescriptor> open_log_for_appending(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return base::fail(base::file_error(path, errno));
    return FileDescriptor(fd);
}

}  // namespace platform
