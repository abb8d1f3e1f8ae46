/*
 * Finds, reads and writes the JSON file that records the launcher, game and build folders. Reading
 * treats only an absent file as having no location; a damaged file, another version or a missing
 * folder is an error, so it can't pass for a first start. Writing fills a temporary file, flushes
 * it and renames it over the target.
 */
#include "data_location/data_location.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/path_text.hpp"
#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace data_location {
namespace fs = std::filesystem;

bool both_overrides_set() {
    return platform::env::path("TORVANE_LAUNCHER_HOME") && platform::env::path("TORVANE_HOME");
}

platform::Result<fs::path> location_file_path() {
    // A path named by the environment wins, and the configuration folder is then not looked up.
    if (auto named = platform::env::path("TORVANE_LAUNCHER_LOCATION_FILE")) return resolve_location_path(*named);
    auto config = platform::config_folder();
    if (!config) return platform::fail("Cannot locate the platform configuration folder for location.json");
    return *config / "torvane-launcher-location" / "location.json";
}

platform::Result<std::optional<Roots>> read_location(const fs::path& given) {
    auto path = resolve_location_path(given);
    TORVANE_TRY(path);
    auto bytes = platform::read_bytes(*path);
    if (!bytes) {
        if (bytes.error().not_found()) return std::optional<Roots>{};
        return platform::fail(bytes.error());
    }
    auto location = json::decode_bytes<Location>(*bytes);
    if (!location)
        return platform::fail(json::to_error(location.error(),
                                             "Invalid {}: {}; restore this file or the previous data folder",
                                             platform::display(*path)));
    // Checked before the roots are used, since their meaning is known for version 1 alone.
    if (location->version != 1)
        return platform::fail(
            fmt::format("Unsupported data location version {} in {}", location->version, platform::display(*path)));
    auto resolved = validate_roots(location->roots);
    TORVANE_TRY(resolved);
    TORVANE_TRY(check_build_path(resolved->build));
    const auto& stored = location->roots;
    for (const auto* root : {&stored.launcher, &stored.game, &stored.build}) {
        // stat follows symbolic links, so a link to a folder passes. The stored paths are tested,
        // and the message shows them as the file has them.
        struct stat info{};
        if (::stat(root->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return platform::fail(fmt::format("Data folder {} is missing; reconnect its drive or restore location.json",
                                              platform::display(*root)));
    }
    return std::optional<Roots>(std::move(*resolved));
}

namespace {

// write may take fewer bytes than asked, so the loop goes on with the rest and retries after a
// signal. On false, errno still holds the reason.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

platform::Result<void> write_location(const fs::path& path, const Roots& roots) {
    const auto folder = path.parent_path();
    if (folder.empty() || !path.has_filename()) return platform::fail("Bootstrap needs a parent folder");
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    if (since_epoch.count() < 0) return platform::fail("system time is before 1970-01-01");
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
    // In the target's folder, because a rename can't cross file systems; the process id and time
    // keep writers apart.
    const auto temp = folder / fmt::format("location.{}.{}.new", ::getpid(), nanos);

    // Done before the temporary file exists, so a refused path leaves nothing to remove.
    for (const auto* root : {&roots.launcher, &roots.game, &roots.build})
        TORVANE_TRY(platform::check_path_text(*root));
    const auto text = json::to_string_pretty(Location{1, roots});

    // O_EXCL makes an existing file of that name an error instead of overwriting it.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return platform::fail(platform::file_error(temp, errno));
    // Flushed before the rename, or a crash could leave the final name on incomplete contents.
    const bool written = write_all(fd, text) && ::fsync(fd) == 0;
    // Saved at once, as close and unlink may change errno.
    const int code = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return platform::fail(platform::file_error(temp, code));
    }
    if (auto renamed = platform::rename_durably(temp, path); !renamed) {
        ::unlink(temp.c_str());
        return platform::fail(platform::file_error(path, renamed.error().os_code()));
    }
    return {};
}

}  // namespace data_location
