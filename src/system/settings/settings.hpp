// settings.json in the launcher data root: read so that it never stops the
// launcher, written so that nothing ever sees half a file.
#pragma once

#include <filesystem>
#include <functional>

#include "base/error.hpp"
#include "run_context/folders.hpp"
#include "settings/record.hpp"

namespace settings {

inline constexpr std::string_view file_name = "settings.json";

// The record from settings.json in the launcher root; a missing, unreadable or
// broken file gives defaults. A file that does not read whole is kept as
// "settings.json.broken" ("-2", "-3"... when taken) and a line on standard
// error says so.
Settings load_settings(const run_context::Folders& folders);
Settings load_settings_from(const std::filesystem::path& launcher_root);

// Every write goes through "settings.{pid}.tmp" and a rename, holding the
// file's change lock ("settings.json.lock" beside it) from reading to the
// rename, so launchers and threads saving at once never drop each other's
// changes; a save that waited 10 seconds in vain fails with "{path of
// settings.json} is being changed by another launcher; try again". A
// settings.json that does not read whole is written over only once its copy
// is kept. Other failures read "{path of settings.json}:
// {error}" and leave the old file as it was. The forms taking `folders` first
// need the run's shared lock on the data location (its refusal is the
// data-location problem text).

// Changes the record as the file holds it now (defaults when it is missing or
// broken) and writes it back; a refused change writes nothing.
using SettingsChange = std::function<base::Result<void>(Settings&)>;
base::Result<void> change_settings(const run_context::Folders& folders, const SettingsChange& change);
base::Result<void> change_settings_in(const std::filesystem::path& launcher_root, const SettingsChange& change);

// Replaces the whole record. Only for a record not read from the file
// earlier: a change of some choices goes through `change_settings`, or it
// drops what others saved since the read.
base::Result<void> save_settings(const run_context::Folders& folders, const Settings& settings);
base::Result<void> save_settings_to(const std::filesystem::path& launcher_root, const Settings& settings);

}  // namespace settings
