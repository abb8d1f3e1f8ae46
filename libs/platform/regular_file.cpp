#include "platform/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include <fmt/format.h>

namespace platform {

base::Result<FileDescriptor> open_regular(const std::filesystem::path& path) {
    // Looked at before it is opened, so a FIFO is never opened at all; the
    // open descriptor is looked at again in case the entry was swapped.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return base::fail(base::file_error(path, errno));
    auto refuse = [&](const struct stat& s) -> std::optional<base::Error> {
        if (S_ISDIR(s.st_mode)) return base::file_error(path, EISDIR);
        if (!S_ISREG(s.st_mode)) return base::Error(fmt::format("{}: not a regular file", base::display(path)), EINVAL);
        return std::nullopt;
    };
    if (auto no = refuse(info)) return base::fail(std::move(*no));
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    if (::fstat(file.get(), &info) != 0) return base::fail(base::file_error(path, errno));
    if (auto no = refuse(info)) return base::fail(std::move(*no));
    return file;
}

}  // namespace platform
