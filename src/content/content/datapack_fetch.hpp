// A data pack from a content source into a world's datapacks folder: fetched
// into a private temporary folder, checked to hold something the game runs,
// then handed to the world's data packs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/sources.hpp"
#include "datapacks/datapacks.hpp"

namespace content {

struct FetchedPack {
    datapacks::DatapackRow row;
    std::string number;  // the installed version's number
    datapacks::Census census;
};

// The registry's own fetch of a data-pack project into a folder: the file's
// path and the version's number.
using RegistryDatapackFetch = std::function<base::Result<std::pair<std::filesystem::path, std::string>>(
    const ModrinthHit&, const std::filesystem::path&, const base::Progress&)>;

base::Result<FetchedPack> fetch_datapack(const ModSource& source, const RegistryDatapackFetch& registry,
                                             const ModrinthHit& project, bool allow_other_game_versions,
                                             const std::filesystem::path& world, const base::Progress& progress);

}  // namespace content
