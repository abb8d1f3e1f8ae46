/*
 * Resolves a client library to its file under libraries/client and accepts it only if its SHA-1
 * equals the pinned one.
 */
#include <fmt/format.h>

#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pinned_copy.hpp"

namespace torvane_prepare {

base::Result<std::optional<std::filesystem::path>> check_client_library(
    const LibraryEntry& library, const std::filesystem::path& artifact_folder, StampTable* known) {
    TORVANE_TRY_ASSIGN(const auto artifact, library_artifact(library.artifact));
    const auto relative = safe_relative_path(artifact.path);
    // An empty path would name the library folder itself, so it is refused along with those
    // safe_relative_path rejects.
    if (!relative || relative->empty()) return base::fail("Unsafe client library path");
    const auto file = artifact_folder / "libraries/client" / *relative;
    const bool present = regular_file(file);
    // Only absence is excused, with an empty optional; an optional native library that is present
    // must still match its digest.
    if (!present && is_optional_native_library(library.name)) return std::optional<std::filesystem::path>();
    const auto changed = [&] { return base::fail(fmt::format("Client dependency checksum changed: {}", artifact.path)); };
    if (!present) return changed();
    TORVANE_TRY_ASSIGN(const auto sha1, remembered_digest(file, "sha1", known));
    if (sha1 != artifact.sha1) return changed();
    return std::optional<std::filesystem::path>(file);
}

}  // namespace torvane_prepare
