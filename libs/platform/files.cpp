#include "platform/files.hpp"

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/descriptor.hpp"
#include "platform/process.hpp"

namespace platform {
namespace {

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

base::Error too_large(const std::filesystem::path& path, std::uint64_t limit) {
    return base::Error(fmt::format("{}: file is larger than {} bytes", base::display(path), limit), EFBIG);
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// "{name}.{pid}.{n}.tmp": unique between processes and between threads.
std::filesystem::path own_temp(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    auto name = fmt::format("{}.{}.{}.tmp", path.filename().string(), ::getpid(), counter++);
    return folder_of(path) / name;
}

std::optional<std::uint32_t> digits_value(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value == 0 || value > INT_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// The temporaries one writer family leaves: "{prefix}{pid}{middle}{suffix}",
// where `middle` is "" or "." and a serial number (numbered is true).
struct TempFamily {
    std::string prefix;
    std::string suffix;
    bool numbered = false;
    auto operator<=>(const TempFamily&) const = default;
};

// The pid in a family's name, when the name is one of the family's.
std::optional<std::uint32_t> family_pid(const TempFamily& family, std::string_view name) {
    if (name.size() <= family.prefix.size() + family.suffix.size() || !name.starts_with(family.prefix) ||
        !name.ends_with(family.suffix))
        return std::nullopt;
    std::string_view middle = name.substr(family.prefix.size(), name.size() - family.prefix.size() - family.suffix.size());
    if (family.numbered) {
        const auto dot = middle.rfind('.');
        const auto serial = middle.substr(dot == std::string_view::npos ? middle.size() : dot + 1);
        if (dot == std::string_view::npos || serial.empty() ||
            !std::all_of(serial.begin(), serial.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        middle = middle.substr(0, dot);
    }
    return digits_value(middle);
}

// The family of a write's temporary: our own names, or a prescribed name that
// carries this process's id ("settings.{pid}.tmp"). A prescribed name without
// it has one temporary that the next write takes over anyway.
std::optional<TempFamily> family_of(const std::filesystem::path& path, const std::filesystem::path& fixed) {
    if (fixed.empty()) return TempFamily{path.filename().string() + ".", ".tmp", true};
    const std::string name = fixed.filename().string();
    const std::string pid = "." + std::to_string(own_pid()) + ".";
    const auto at = name.find(pid);
    if (at == std::string::npos) return std::nullopt;
    return TempFamily{name.substr(0, at + 1), name.substr(at + pid.size() - 1), false};
}

// A writer killed before its rename leaves its temporary for good. The first
// write of each family into a folder in this run removes those of writers that
// no longer run; a live writer's (this process's too) stays, and so does
// anything that is not a plain file.
void remove_leftovers(const std::filesystem::path& folder, const TempFamily& family) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, TempFamily>> swept;
    {
        std::lock_guard lock(mutex);
        if (!swept.emplace(folder.string(), family).second) return;
    }
    const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return;
    DIR* dir = ::fdopendir(dir_fd);
    if (!dir) {
        ::close(dir_fd);
        return;
    }
    const std::uint32_t self = own_pid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const auto pid = family_pid(family, name);
        if (!pid || *pid == self || process_exists(*pid)) continue;
        struct stat there {};
        if (::fstatat(dir_fd, entry->d_name, &there, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(there.st_mode)) continue;
        ::unlinkat(dir_fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Creates the temporary as a new file, never through a link or into an
// existing file. At a prescribed name, what an interrupted write left is
// removed, a folder fails the write as it would fail the rename, and a link
// is left alone (it may point anywhere) for a name of our own. Our own names
// are unique, so one already there is simply passed over.
base::Result<FileDescriptor> create_temp(std::filesystem::path& temp, const std::filesystem::path& path, bool fixed,
                                   mode_t mode) {
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    bool removed_leftover = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        FileDescriptor file(::open(temp.c_str(), flags, mode));
        if (file.is_open()) return file;
        // The caller knows its own file, not the temporary beside it.
        if (errno != EEXIST) return base::fail(base::file_error(path, errno));
        struct stat there {};
        if (fixed && ::lstat(temp.c_str(), &there) == 0) {
            if (S_ISDIR(there.st_mode)) return base::fail(base::file_error(temp, EISDIR));
            if (!S_ISLNK(there.st_mode) && !removed_leftover) {
                removed_leftover = true;
                if (::unlink(temp.c_str()) == 0 || errno == ENOENT) continue;
            }
        }
        fixed = false;
        temp = own_temp(path);
    }
    return base::fail(base::file_error(temp, EEXIST));
}

// Writers using a prescribed temporary name in one folder take turns, so one
// never renames another's half-written file away. A folder that cannot be
// locked fails the write: unguarded, two writers would share the temporary.
base::Result<FileDescriptor> lock_folder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.is_open()) return base::fail(base::file_error(folder, errno));
    while (::flock(dir.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return base::fail(base::file_error(folder, errno));
    }
    return dir;
}

}  // namespace

base::Result<std::string> read_bytes(const std::filesystem::path& path, std::uint64_t limit) {
    // Non-blocking, so a FIFO opens at once (and is then refused below).
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return base::fail(base::file_error(path, errno));
    if (S_ISDIR(info.st_mode)) return base::fail(base::file_error(path, EISDIR));
    if (!S_ISREG(info.st_mode)) return base::fail(fmt::format("{}: not a regular file", base::display(path)), EINVAL);
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) > limit) return base::fail(too_large(path, limit));
    std::string bytes;
    if (info.st_size > 0) {
        // Straight into the string: a large file is not copied twice.
        int error = 0;
        bytes.resize_and_overwrite(static_cast<size_t>(info.st_size), [&](char* data, size_t size) {
            size_t got = 0;
            while (got < size) {
                const ssize_t n = ::read(file.get(), data + got, size - got);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) error = errno;
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            return got;
        });
        if (error != 0) return base::fail(base::file_error(path, error));
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return base::fail(base::file_error(path, errno));
        }
        if (n == 0) break;
        // Files of /proc report no size, and a file may grow while read.
        if (bytes.size() + static_cast<size_t>(n) > limit) return base::fail(too_large(path, limit));
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

base::Result<std::string> read_last_lines(const std::filesystem::path& path, std::uint64_t lines) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return base::fail(base::file_error(path, errno));
    if (S_ISDIR(info.st_mode)) return base::fail(base::file_error(path, EISDIR));
    if (!S_ISREG(info.st_mode)) return base::fail(fmt::format("{}: not a regular file", base::display(path)), EINVAL);
    // Backwards in pieces until `lines` line feeds stand before the last byte.
    const auto size = static_cast<std::uint64_t>(info.st_size);
    std::vector<std::string> pieces;  // last piece first
    auto joined = [&pieces] {
        std::string tail;
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) tail += *it;
        return tail;
    };
    std::uint64_t start = size, seen = 0;
    char buffer[65536];
    while (start > 0) {
        const std::uint64_t piece = std::min<std::uint64_t>(start, sizeof buffer);
        const std::uint64_t at = start - piece;
        std::uint64_t got = 0;
        while (got < piece) {
            ssize_t n = ::pread(file.get(), buffer + got, piece - got, static_cast<off_t>(at + got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return base::fail(base::file_error(path, errno));
            if (n == 0) return base::fail(base::file_error(path, EIO));  // shrank while read
            got += static_cast<std::uint64_t>(n);
        }
        for (std::uint64_t i = piece; i-- > 0;) {
            if (buffer[i] != '\n' || at + i + 1 == size) continue;
            if (++seen == lines) {
                pieces.emplace_back(buffer + i + 1, piece - i - 1);
                return joined();
            }
        }
        pieces.emplace_back(buffer, piece);
        start = at;
    }
    return joined();
}

base::Result<std::string> read_text(const std::filesystem::path& path, std::uint64_t limit) {
    auto bytes = read_bytes(path, limit);
    if (!bytes) return bytes;
    if (!base::is_utf8(*bytes)) return base::fail(fmt::format("{}: {}", base::display(path), not_utf8_text));
    return bytes;
}

base::Result<void> write_atomically(const std::filesystem::path& path, std::string_view bytes,
                              const WriteOptions& options) {
    const bool fixed = !options.temp.empty();
    const auto folder = folder_of(path);
    FileDescriptor guard;
    if (fixed) TORVANE_TRY_ASSIGN(guard, lock_folder(folder));

    // A replaced file's permission bits carry over exactly. Its replacement is
    // made owner-only until then, so nobody opens it in between; a new file
    // gets the usual bits (less the umask), or owner-only when it holds secrets.
    struct stat old {};
    const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (const auto family = family_of(path, options.temp)) remove_leftovers(fixed ? folder_of(options.temp) : folder, *family);
    auto temp = fixed ? options.temp : own_temp(path);
    auto file = create_temp(temp, path, fixed, replacing || options.secret ? 0600 : 0644);
    TORVANE_TRY(file);
    const bool written = write_all(file->get(), bytes) &&
                         (!replacing || ::fchmod(file->get(), old.st_mode & 07777) == 0) &&
                         (!options.durable || ::fsync(file->get()) == 0);
    if (!written) {
        int code = errno;
        ::unlink(temp.c_str());
        return base::fail(base::file_error(path, code));
    }
    file->reset();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        return base::fail(base::file_error(path, code));
    }
    if (!options.flush_folder || !options.durable) return {};
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The rename is done; a folder that cannot be flushed only weakens durability.
    if (dir.is_open()) ::fsync(dir.get());
    return {};
}

base::Result<void> write_atomically(const std::filesystem::path& path, std::string_view bytes,
                              const std::filesystem::path& temp) {
    return write_atomically(path, bytes, WriteOptions{.temp = temp});
}

base::Result<FileDescriptor> open_log(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return base::fail(base::file_error(path, errno));
    return FileDescriptor(fd);
}

}  // namespace platform
