// The pass over every installed build that repairs what it can without a new
// preparation: resources staged from an equal build, the datagen reports, and
// the optional parts (downloading the pinned Minecraft into the launcher's
// own folder once, when that folder has assets and a build lacks its sounds
// or languages).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "run_context/folders.hpp"
#include "game_builds/prepared.hpp"
#include "base/error.hpp"
#include "preparation/resource_parts.hpp"

namespace preparation {

// Downloads the release the lock pins into a Minecraft folder (Mojang's own
// files), reporting progress lines.
using MinecraftDownload = std::function<base::Result<void>(const game_builds::ResearchLock& lock,
                                                               const std::filesystem::path& minecraft,
                                                               const Lines& progress)>;

// Whether the download of missing assets was tried: once per process (a
// caller that runs passes of its own may keep its own).
struct AssetRepair {
    std::atomic<bool> tried{false};
};
AssetRepair& process_asset_repair();

// (build, the build its resources were copied from), oldest build first.
// Never fails; problems are skipped or one line each.
std::vector<std::pair<std::string, std::string>> check_installed_versions(
    const run_context::Folders& folders, const MinecraftDownload& download, const Lines& lines = print_progress_line,
    AssetRepair& repair = process_asset_repair());

}  // namespace preparation
