/*
 * Creates, rewrites and flushes files and folders, turning a failed system call into an error
 * built from errno. The functions that take content send it through write_all and finish with
 * sync_fd. None of them flushes the parent folder; sync_folder does that. sync_files works in
 * batches, each shared out among a few threads by an atomic counter.
 */
#include "platform/durable.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <thread>
#include <vector>

#include "platform/descriptor.hpp"
#include "platform/entries.hpp"
#include "platform/threads.hpp"

namespace platform {
namespace {

// On false, errno still holds the reason, so callers must read it before making another system
// call.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only a part, say 4096 of 10000 bytes; the next round then offers the
        // remaining 5904.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

base::Result<void> write_new_file(const std::filesystem::path& path, std::string_view bytes, std::uint32_t mode) {
    // O_EXCL makes an existing entry an error, so the unlinks below can only follow a creation by
    // this call. The umask still applies to `mode`.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode)));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    if (!write_all(file.get(), bytes)) {
        // Saved first, because unlink may overwrite errno.
        const int code = errno;
        ::unlink(path.c_str());
        return base::fail(base::file_error(path, code));
    }
    if (auto synced = sync_fd(file.get(), path); !synced) {
        ::unlink(path.c_str());
        return synced;
    }
    return {};
}

base::Result<FileDescriptor> create_plain_file(const std::filesystem::path& path, std::uint32_t mode) {
    const auto bits = static_cast<mode_t>(mode & 0777);
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, bits));
    // open lets the umask cut the bits and leaves the mode of an existing file alone; fchmod sets
    // them in both cases. Under umask 077, for example, 0755 would otherwise become 0700.
    if (!file.is_open() || ::fchmod(file.get(), bits) != 0) return base::fail(base::file_error(path, errno));
    return file;
}

base::Result<void> overwrite_file(const std::filesystem::path& path, std::string_view bytes) {
    // Without O_CREAT a missing file is an error. The old content is gone once this succeeds, so a
    // later failure leaves the file empty or partly written.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    if (!write_all(file.get(), bytes)) return base::fail(base::file_error(path, errno));
    return sync_fd(file.get(), path);
}

base::Result<void> remove_empty_folder(const std::filesystem::path& path) {
    if (::rmdir(path.c_str()) != 0) return base::fail(base::file_error(path, errno));
    return {};
}

base::Result<void> make_folder(const std::filesystem::path& path, std::uint32_t mode) {
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) return base::fail(base::file_error(path, errno));
    return {};
}

base::Result<std::filesystem::path> make_unique_folder(const std::filesystem::path& parent, std::string_view prefix) {
    // mkdtemp replaces the six X's in place, so it needs a writable string, which afterwards holds
    // the real name.
    std::string name = (parent / prefix).string() + "XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) return base::fail(base::file_error(parent, errno));
    return std::filesystem::path(name);
}

base::Result<FileDescriptor> open_lock_file(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!file.is_open()) return base::fail(base::file_error(path, errno));
    return file;
}

bool is_own_plain_file(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid();
}

std::optional<std::string> boot_id() {
    FileDescriptor file(::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC));
    if (!file.is_open()) return std::nullopt;
    char buffer[64];
    ssize_t n;
    do n = ::read(file.get(), buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return std::nullopt;
    // The kernel ends the id with a newline; it is trimmed so that ids compare as plain strings.
    std::string id(buffer, static_cast<std::size_t>(n));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (id.empty()) return std::nullopt;
    return id;
}

namespace {

// One batch of `sync_files`, its files open at once.
base::Result<void> sync_batch(std::span<const std::filesystem::path> paths) {
    std::vector<FileDescriptor> files;
    files.reserve(paths.size());
    for (const auto& path : paths) {
        // Every file is opened before a thread starts, so a failure here can return with nothing
        // to join.
        files.emplace_back(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!files.back().is_open()) return base::fail(base::file_error(path, errno));
        // Only a start: the fsync below still decides, and reports.
        ::sync_file_range(files.back().get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    // Flushes waiting at the same time share the file system's journal commits.
    constexpr std::size_t most_at_once = 8;
    // One slot per path: each thread writes only the slots of the indexes it drew, so no lock is
    // needed, and they are read after the joins.
    std::vector<std::optional<base::Error>> failures(paths.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add hands out each index once; a thread stops when it draws one past the end.
        for (std::size_t i; (i = next.fetch_add(1)) < paths.size();)
            if (auto synced = sync_fd(files[i].get(), paths[i]); !synced) failures[i] = synced.error();
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread works too: 3 paths start two threads, 256 start
    // seven.
    for (std::size_t i = 1; i < std::min(most_at_once, paths.size()); ++i)
        workers.push_back(start_thread("file flush", work));
    work();
    for (auto& worker : workers) worker.join();
    // Walked in path order, so the error reported does not depend on which thread finished first.
    for (auto& failure : failures)
        if (failure) return base::fail(std::move(*failure));
    return {};
}

}  // namespace

base::Result<void> sync_files(std::span<const std::filesystem::path> paths) {
    // Batches keep the open descriptors well under the process's limit.
    constexpr std::size_t batch = 256;
    // 600 paths make batches of 256, 256 and 88. A failing batch ends the loop, and the later ones
    // are not flushed.
    for (std::size_t start = 0; start < paths.size(); start += batch)
        TORVANE_TRY(sync_batch(paths.subspan(start, std::min(batch, paths.size() - start))));
    return {};
}

}  // namespace platform
