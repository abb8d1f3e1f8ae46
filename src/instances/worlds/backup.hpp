// World backups: one zip of a world folder in the instance's backups folder,
// named by the local time and the world's folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "worlds/world_rows.hpp"

namespace worlds {

using Now = std::function<std::chrono::system_clock::time_point()>;

// "{%Y-%m-%d_%H-%M-%S}_{folder}" in the local time zone.
std::string backup_stem(std::chrono::system_clock::time_point when, std::string_view folder);

// The new archive's path. Entries are deflated at level 6 and dated
// 1980-01-01 00:00:00; session.lock, links and other special entries are left
// out. The archive is written out of sight and renamed when complete, so a
// failed, stopped or killed backup leaves none under the backups' names.
// `progress` hears the fraction written; its cancel flag stops the backup.
base::Result<std::filesystem::path> backup_world(const std::filesystem::path& instance, const WorldRow& row,
                                                     const Now& now = std::chrono::system_clock::now,
                                                     const base::Progress& progress = {});

}  // namespace worlds
