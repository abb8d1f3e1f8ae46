/*
 * Finds, reads and replaces location.json. Reading resolves the path, decodes the file, and checks
 * its version and roots, so a caller gets usable roots, nothing when there is no file, or a
 * failure. Writing goes to a temporary file that is renamed over the real one. The rules for the
 * roots themselves come from `validate_roots` and `check_build_path`.
 */
#include "data_location/data_location.hpp"

#include <chrono>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/durable.hpp"
#include "base/path_text.hpp"
#include "platform/process.hpp"
#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace data_location {
namespace fs = std::filesystem;

Overrides read_overrides() {
    return {platform::env::path("TORVANE_LAUNCHER_HOME"), platform::env::path("TORVANE_HOME")};
}

base::Result<fs::path> location_file_path() {
    if (auto named = platform::env::path("TORVANE_LAUNCHER_LOCATION_FILE")) return resolve_location_path(*named);
    auto config = platform::config_folder();
    if (!config) return base::fail("Cannot locate the platform configuration folder for location.json");
    return *config / "torvane-launcher-location" / "location.json";
}

base::Result<std::optional<Roots>> read_location(const fs::path& given) {
    auto path = resolve_location_path(given);
    TORVANE_TRY(path);
    auto bytes = platform::read_bytes(*path);
    if (!bytes) {
        // Only an absent file means "no location set". Any other read failure is reported, so that
        // an unreadable file is not mistaken for the default folders.
        if (bytes.error().not_found()) return std::optional<Roots>{};
        return base::fail(bytes.error());
    }
    auto location = json::decode_bytes<Location>(*bytes);
    if (!location)
        return base::fail(json::to_error(location.error(),
                                             "Invalid {}: {}; restore this file or the previous data folder",
                                             base::display(*path)));
    if (location->version != 1)
        return base::fail(
            fmt::format("Unsupported data location version {} in {}", location->version, base::display(*path)));
    auto resolved = validate_roots(location->roots);
    TORVANE_TRY(resolved);
    TORVANE_TRY(check_build_path(resolved->build));
    const auto& stored = location->roots;
    // `validate_roots` accepts folders that do not exist yet, but roots already in use must be
    // there. `is_directory` is also false when the lookup fails, so an unreachable drive ends in
    // this message as well.
    for (const auto* root : {&stored.launcher, &stored.game, &stored.build}) {
        std::error_code ec;
        if (!fs::is_directory(*root, ec))
            return base::fail(fmt::format("Data folder {} is missing; reconnect its drive or restore location.json",
                                              base::display(*root)));
    }
    return std::optional<Roots>(std::move(*resolved));
}

// Checks only that the roots can be written as text, not that they are valid: `validate_roots` is
// the caller's job, and bad roots would surface at the next `read_location`.
base::Result<Committed> write_location(const fs::path& path, const Roots& roots) {
    const auto folder = path.parent_path();
    if (folder.empty() || !path.has_filename()) return base::fail("Bootstrap needs a parent folder");
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    if (since_epoch.count() < 0) return base::fail("system time is before 1970-01-01");
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
    // Placed beside the target so the rename stays within one file system. The process id and time
    // keep concurrent writers from sharing a name.
    const auto temp = folder / fmt::format("location.{}.{}.new", platform::own_pid(), nanos);

    // Done before the temporary file is created, so a refused path leaves nothing behind.
    for (const auto* root : {&roots.launcher, &roots.game, &roots.build})
        TORVANE_TRY(base::check_path_text(*root));
    const auto text = json::to_string_pretty(Location{1, roots});

    TORVANE_TRY(platform::write_new_file(temp, text));
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return base::fail(base::file_error(path, ec.value()));
    }
    // From here on the next start reads the new roots, whatever the flush says.
    Committed committed;
    // The rename has already taken effect, so a failed flush is passed on as a note in the result
    // instead of as a failure, which would tell the caller that the old file still stands.
    if (auto synced = platform::sync_folder(folder); !synced) committed.unflushed = synced.error().message();
    return committed;
}

}  // namespace data_location
