/*
 * Accepts a server library under libraries/server only if its SHA-256 equals the one in its bundle
 * row, and returns its path.
 */
#include <fmt/format.h>

#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace torvane_prepare {

base::Result<std::filesystem::path> check_server_library(const BundleEntry& row,
                                                             const std::filesystem::path& artifact_folder,
                                                             StampTable* known) {
    const auto file = artifact_folder / "libraries/server" / row.relative_path;
    const auto changed = [&] { return base::fail(fmt::format("Dependency checksum changed: {}", row.normalized_path)); };
    // A missing file is reported with the same message as a wrong digest, so callers see one
    // failure for both.
    if (!regular_file(file)) return changed();
    TORVANE_TRY_ASSIGN(const auto sha256, remembered_digest(file, "sha256", known));
    if (sha256 != row.sha256) return changed();
    return file;
}

}  // namespace torvane_prepare
