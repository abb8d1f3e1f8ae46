/*
 * Deletes old native builds to make room after a newer one. Install times are gathered first, then
 * go with the in-use and kept tags to `native_builds_to_prune`, which picks candidates for
 * removal. Its pick is not final: a build that a game runs from is skipped just before its folder
 * would go.
 */
#include "native_build/native_build.hpp"

#include <filesystem>

#include "game_builds/installed_builds.hpp"
#include "native_mods/build_folders.hpp"
#include "native_mods/native_mods_json.hpp"
#include "settings/settings.hpp"

namespace native_build {
namespace fs = std::filesystem;

std::vector<native_mods::NativeBuildCandidate> native_build_install_times(std::vector<std::string> tags,
                                                                          const run_context::Folders& folders) {
    std::vector<native_mods::NativeBuildCandidate> candidates;
    for (auto& tag : tags) {
        // Other tags are dropped here, so the pruning below never sees an ordinary game version.
        if (!native_mods::is_native_tag(tag)) continue;
        std::error_code ec;
        // The `error_code` form reports a missing marker through `ec` instead of throwing, so one
        // unreadable build does not stop the listing.
        const auto written = fs::last_write_time(folders.version(tag) / game_builds::installed_marker, ec);
        const auto stamp = ec ? std::chrono::system_clock::time_point{}
                              : std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written));
        candidates.push_back({std::move(tag), stamp});
    }
    return candidates;
}

std::vector<std::string> prune_native_builds(const game_builds::BuildUpkeep& upkeep, std::string_view in_use) {
    auto kept = upkeep.pinned_versions ? upkeep.pinned_versions() : std::vector<std::string>{};
    // Instances without a pin play the selected version: it is kept like a pin.
    if (auto selected = settings::load_settings(upkeep.folders).selected) kept.push_back(std::move(*selected));
    const auto candidates = native_build_install_times(game_builds::installed_versions(upkeep.folders), upkeep.folders);
    std::vector<std::string> removed;
    for (auto& tag : native_mods::native_builds_to_prune(candidates, in_use, kept)) {
        if (upkeep.runs_from(upkeep.folders.version(tag))) continue;
        // Only a removal that succeeded is reported to the caller.
        if (game_builds::remove_version_folder(upkeep.folders, tag, upkeep.removal)) removed.push_back(std::move(tag));
    }
    return removed;
}

}  // namespace native_build
