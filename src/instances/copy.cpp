/*
 * Copies files, links and whole folders so that a target name never shows a half-written file.
 * Each entry is first made under a temporary name in the target's own folder and then renamed into
 * place. copy_folder walks the tree and hands everything that isn't a folder to copy_entry. The
 * first error ends the walk, and what was copied by then stays, so clearing up is left to the
 * caller.
 */
#include "instances/copy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/descriptor.hpp"
#include "platform/entries.hpp"

namespace instances {
namespace {

namespace fs = std::filesystem;

// The first copy of options.txt in process 4242 goes through ".options.txt.4242.0.part". The
// counter keeps threads apart and the process id keeps processes apart; the shared parent keeps
// the rename within one folder.
fs::path temp_beside(const fs::path& to) {
    static std::atomic<unsigned> counter{0};
    return to.parent_path() / fmt::format(".{}.{}.{}.part", to.filename().string(), ::getpid(), counter++);
}

platform::Result<void> copy_bytes(int in, int out, const fs::path& from, const fs::path& temp) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return platform::fail(platform::file_error(from, errno));
        }
        if (n == 0) return {};
        // A write may take less than it was given: of 65536 bytes read, 40000 may go first and the
        // other 25536 on the next turn.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return platform::fail(platform::file_error(temp, errno));
            }
            done += w;
        }
    }
}

platform::Result<void> place(const fs::path& temp, const fs::path& to) {
    if (::rename(temp.c_str(), to.c_str()) != 0) {
        // Kept before the unlink, which may overwrite errno.
        int code = errno;
        ::unlink(temp.c_str());
        return platform::fail(platform::file_error(to, code));
    }
    return {};
}

}  // namespace

platform::Result<void> copy_entry(const fs::path& from, const fs::path& to) {
    const fs::path temp = temp_beside(to);
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return platform::fail(platform::file_error(from, errno));
    // A link is copied as a link with its target text unchanged, so a relative one resolves from
    // its new place.
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        auto target = fs::read_symlink(from, ec);
        if (ec) return platform::fail(platform::file_error(from, ec.value()));
        fs::create_symlink(target, temp, ec);
        if (ec) return platform::fail(platform::file_error(temp, ec.value()));
        return place(temp, to);
    }
    if (!S_ISREG(st.st_mode)) return {};  // FIFOs, sockets and devices hold no game data
    // The entry may have changed since lstat: a link now fails to open, and a FIFO doesn't block
    // waiting for a writer.
    platform::FileDescriptor in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.is_open()) return platform::fail(platform::file_error(from, errno));
    platform::FileDescriptor out(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777));
    if (!out.is_open()) return platform::fail(platform::file_error(temp, errno));
    auto copied = copy_bytes(in.get(), out.get(), from, temp);
    if (!copied) {
        ::unlink(temp.c_str());
        return copied;
    }
    return place(temp, to);
}

platform::Result<void> copy_folder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return platform::fail(platform::file_error(to, ec.value()));
    fs::directory_iterator it(from, ec), end;
    if (ec) return platform::fail(platform::file_error(from, ec.value()));
    // A failed increment makes the iterator equal to end, so the loop stops by itself and the
    // check after it reports the error.
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path source = it->path();
        TORVANE_TRY_ASSIGN(auto info, platform::entry_info(source));
        const fs::path target = to / source.filename();
        if (info.kind == platform::EntryKind::Folder)
            TORVANE_TRY(copy_folder(source, target));
        else
            TORVANE_TRY(copy_entry(source, target));
    }
    if (ec) return platform::fail(platform::file_error(from, ec.value()));
    return {};
}

void remove_tree(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);  // removes links themselves, never what they point at
}

}  // namespace instances
