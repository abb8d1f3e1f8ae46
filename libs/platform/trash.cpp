/*
 * Moves a file or folder to a trash by renaming it, so the source and the trash have to be on one
 * file system. move_to_trash takes either the folder named by the environment variable, on the
 * caller's thread, or the system trash, on a worker it waits for. For the system trash the device
 * numbers decide between the home trash and one at the top of the entry's own volume. Both ways
 * try numbered names until a rename finds one free. In the freedesktop form an info record
 * reserves each name before the entry is moved.
 */
#include "platform/trash.hpp"

#include "platform/folders.hpp"
#include "base/text.hpp"
#include "base/utf8.hpp"
#include "platform/environment.hpp"
#include "platform/threads.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// A rename that never replaces an entry; EEXIST when the target is taken.
int rename_no_replace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Just these two codes mean that the flag or the call is not supported here; any other one,
    // EEXIST included, is the real answer and goes to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the flag: check, then rename (a narrow race remains).
    struct stat info {};
    // lstat, so that a dangling link at the target counts as taken too.
    if (::lstat(to.c_str(), &info) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The number goes behind the whole name, extension included: "notes.txt" with n = 2 gives
// "notes.txt 2".
std::string candidate(const std::string& name, unsigned n) {
    return n == 1 ? name : fmt::format("{} {}", name, n);
}

// The last component, also of "a/b/"; none for "", "." and "..".
std::optional<std::string> last_name(const fs::path& path) {
    fs::path p = path;
    // "a/b/" has an empty filename and "a/b" as its parent, so the name becomes "b". The root is
    // left as it is and ends below with an empty name.
    if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    auto name = p.filename().string();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // The text form is used for the name in the trash alone; the rename still gets the caller's
    // exact path.
    return base::lossy_text(name);
}

// create_directories accepts a folder that is already there, so an existing one is set to 0700 as
// well. Parents made on the way keep their default mode.
base::Result<void> make_private_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    ::chmod(folder.c_str(), 0700);
    return {};
}

// Local time without a zone, such as 2001-02-03T04:05:06: 19 characters, which fit the buffer with
// their end.
std::string deletion_date() {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The top folder of the volume holding `path`: the last parent on its device.
fs::path volume_top(const fs::path& path, dev_t device) {
    // With a volume mounted at /media/usb, /media/usb/a/b climbs to /media/usb/a and /media/usb,
    // then stops at /media, which is on another device; the result is /media/usb.
    fs::path top = path;
    for (fs::path up = path.parent_path(); !up.empty(); up = up.parent_path()) {
        struct stat info {};
        if (::lstat(up.c_str(), &info) != 0 || info.st_dev != device) break;
        top = up;
        // The parent of the root is the root itself, so without this the loop would not end.
        if (up == up.root_path()) break;
    }
    return top;
}

base::Result<void> move_to_system_trash(const fs::path& given) {
    std::error_code ec;
    fs::path path = fs::absolute(given, ec).lexically_normal();
    if (ec) return base::fail(base::file_error(given, ec.value()));
    // A trailing slash survives normalising, and lstat on "link/" would look at the folder behind
    // the link instead of the link.
    if (path.filename().empty()) path = path.parent_path();
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) return base::fail(base::file_error(path, errno));

    auto data = data_folder();
    if (!data) return base::fail(fmt::format("{}: there is no home folder for the trash", base::display(path)));
    const fs::path home_trash = *data / "Trash";
    // Made before the devices are compared, as the stat below needs a folder to look at.
    TORVANE_TRY(make_private_folder(home_trash));
    struct stat trash_info {};
    // stat, unlike the lstat for the entry, follows a link: what counts is the device where the
    // moved files would land.
    if (::stat(home_trash.c_str(), &trash_info) != 0) return base::fail(base::file_error(home_trash, errno));
    if (trash_info.st_dev == entry.st_dev) {
        auto moved = move_to_freedesktop_trash(path, home_trash, path);
        TORVANE_TRY(moved);
        return {};
    }
    // Another volume: its own per-user trash, with paths relative to its top.
    const fs::path top = volume_top(path, entry.st_dev);
    const fs::path trash = top / fmt::format(".Trash-{}", ::getuid());
    struct stat own {};
    // A missing folder passes and is made by the move below. A link fails S_ISDIR because lstat
    // does not follow it.
    if (::lstat(trash.c_str(), &own) == 0 && (!S_ISDIR(own.st_mode) || own.st_uid != ::getuid()))
        return base::fail(fmt::format("{}: {} is not this user's trash folder", base::display(path), base::display(trash)));
    // For /media/usb/a/b and the top /media/usb the record says "a/b", which stays true when the
    // volume is mounted elsewhere.
    auto moved = move_to_freedesktop_trash(path, trash, path.lexically_relative(top));
    TORVANE_TRY(moved);
    return {};
}

}  // namespace

// Works on bytes, not characters: "a b" becomes "a%20b", and a two-byte UTF-8 letter becomes two
// escapes. A line break turns into %0A, so a path cannot start a new line in the record.
std::string trash_info_escape(std::string_view path) {
    std::string out;
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("-_.~/").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) out += static_cast<char>(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

base::Result<fs::path> move_to_freedesktop_trash(const fs::path& path, const fs::path& trash,
                                           const fs::path& info_path) {
    auto name = last_name(path);
    if (!name) return base::fail("Nothing to move");
    const fs::path files = trash / "files";
    const fs::path info = trash / "info";
    TORVANE_TRY(make_private_folder(files));
    TORVANE_TRY(make_private_folder(info));
    const std::string record = fmt::format("[Trash Info]\nPath={}\nDeletionDate={}\n",
                                           trash_info_escape(info_path.string()), deletion_date());
    // A number is used when it is free in both info/ and files/. If "x" has a record and "x 2"
    // lies in files/ without one, the entry becomes "x 3".
    for (unsigned n = 1;; ++n) {
        const std::string entry = candidate(*name, n);
        const fs::path info_file = info / (entry + ".trashinfo");
        // The info file, made exclusively, reserves the name.
        int fd = ::open(info_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return base::fail(base::file_error(info_file, errno));
        }
        // The record is complete and flushed before the entry moves, so an entry in files/ does
        // not arrive ahead of its description.
        bool written = ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size()) &&
                       ::fsync(fd) == 0;
        // Saved here because close and unlink may overwrite errno.
        int code = errno;
        ::close(fd);
        if (!written) {
            ::unlink(info_file.c_str());
            return base::fail(base::file_error(info_file, code));
        }
        const fs::path target = files / entry;
        int moved = rename_no_replace(path, target);
        if (moved == 0) return target;
        ::unlink(info_file.c_str());
        // The reservation is already withdrawn, so neither a retry nor a failure leaves a record
        // without its entry.
        if (moved != EEXIST) return base::fail(base::file_error(path, moved));
    }
}

base::Result<fs::path> move_to_trash_folder(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    auto name = last_name(path);
    if (!name) return base::fail("Nothing to move");
    for (unsigned n = 1;; ++n) {
        const fs::path target = folder / candidate(*name, n);
        int moved = rename_no_replace(path, target);
        if (moved == 0) return target;
        if (moved != EEXIST) return base::fail(base::Error(base::system_text(moved), moved));
    }
}

base::Result<void> on_trash_worker(const std::function<base::Result<void>()>& job) {
    // Holds when the job ends with something other than a std::exception, which the inner catch
    // does not see.
    base::Result<void> outcome = base::fail("it panicked");
    try {
        std::thread worker = start_thread("trash", [&] {
            try {
                outcome = job();
            } catch (const std::exception& e) {
                outcome = base::fail(*e.what() ? std::string(e.what()) : std::string("it panicked"));
                throw;  // the guard reports the fault
            }
        });
        // The worker writes to outcome by reference; joining makes that write visible here and
        // keeps the variable alive until it is done.
        worker.join();
    } catch (const std::system_error& e) {
        return base::fail(fmt::format("the trash worker could not start: {}", e.what()));
    }
    return outcome;
}

base::Result<void> move_to_trash(const fs::path& path) {
    if (auto folder = env::text("TORVANE_LAUNCHER_TRASH")) {
        auto moved = move_to_trash_folder(path, *folder);
        TORVANE_TRY(moved);
        return {};
    }
    return on_trash_worker([&] { return move_to_system_trash(path); });
}

}  // namespace platform
