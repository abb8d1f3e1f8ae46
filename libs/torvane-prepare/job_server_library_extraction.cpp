/*
 * Maps one bundle row to an extraction: normalized_path picks the entry inside the jar,
 * relative_path picks the place on disk, and the row's SHA-256 goes along with them.
 */
#include "torvane-prepare/jobs.hpp"

namespace torvane_prepare {

base::Result<std::filesystem::path> extract_server_library(const Archive& server_jar, const BundleEntry& row,
                                                               const std::filesystem::path& artifact_folder) {
    return extract_bundle_entry(server_jar, "META-INF/libraries/" + row.normalized_path,
                                artifact_folder / "libraries/server" / row.relative_path, row.sha256);
}

}  // namespace torvane_prepare
