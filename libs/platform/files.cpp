#include "platform/files.hpp"
#include "platform/utf8.hpp"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace platform {
namespace {

// Closes a descriptor on every path out of a function.
struct Fd {
    int fd = -1;
    ~Fd() { if (fd >= 0) ::close(fd); }
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::filesystem::path default_temp(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    auto name = fmt::format("{}.{}.{}.tmp", path.filename().string(), ::getpid(), counter++);
    return path.parent_path() / name;
}

}  // namespace

Result<std::string> read_bytes(const std::filesystem::path& path) {
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return fail(file_error(path, errno));
    std::string bytes;
    struct stat info {};
    if (::fstat(file.fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(file_error(path, errno));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

Result<std::string> read_text(const std::filesystem::path& path) {
    auto bytes = read_bytes(path);
    if (!bytes) return bytes;
    if (!is_utf8(*bytes)) return fail(fmt::format("{}: {}", display(path), not_utf8_text));
    return bytes;
}

Result<void> write_atomically(const std::filesystem::path& path, std::string_view bytes,
                              const std::filesystem::path& temp_name) {
    const auto temp = temp_name.empty() ? default_temp(path) : temp_name;
    {
        Fd file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0) return fail(file_error(temp, errno));
        if (!write_all(file.fd, bytes) || ::fsync(file.fd) != 0) {
            int code = errno;
            ::unlink(temp.c_str());
            return fail(file_error(temp, code));
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        return fail(file_error(path, code));
    }
    auto folder = path.parent_path();
    if (folder.empty()) folder = ".";
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // The rename is done; a folder that cannot be flushed only weakens durability.
    if (dir.fd >= 0) ::fsync(dir.fd);
    return {};
}

}  // namespace platform
