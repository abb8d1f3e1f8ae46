// settings.json in the launcher data root: read so that it never stops the
// launcher, written so that nothing ever sees half a file.
#pragma once

#include <filesystem>

#include "backend/folders.hpp"
#include "base/error.hpp"
#include "settings/record.hpp"

namespace settings {

inline constexpr std::string_view file_name = "settings.json";
// Where a settings.json that could not be read goes before a save replaces it.
inline constexpr std::string_view unreadable_name = "settings.json.unreadable";

// The record from settings.json in the launcher root; a missing, unreadable or
// broken file gives defaults.
Settings load_settings(const backend::Folders& folders);
Settings load_settings_from(const std::filesystem::path& launcher_root);

// Through "settings.{pid}.tmp" and a rename, under the process-wide write lock;
// an unreadable or non-UTF-8 settings.json is first kept aside (a line on
// standard error says so);
// fails with "{path of settings.json}: {error}" and leaves the old file as it was.
// `save_settings` first needs the run's shared lock on the data location (its
// refusal is the data-location problem text).
base::Result<void> save_settings(const backend::Folders& folders, const Settings& settings);
base::Result<void> save_settings_to(const std::filesystem::path& launcher_root, const Settings& settings);

}  // namespace settings
