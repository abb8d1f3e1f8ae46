// Installed content after it is in: on and off, and removal with its files.
// Java mods switch by a ".disabled" twin of their file; the game's own mods
// by their line in torvane-mods.txt.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.hpp"
#include "installed/entries.hpp"

namespace content {

// The instance path of an entry's file, when the file is a content path.
std::optional<std::filesystem::path> content_file_path(const std::filesystem::path& instance,
                                                       const installed::Entry& entry);
// The same path with ".disabled" added, when the file is a content path.
std::optional<std::filesystem::path> disabled_path(const std::filesystem::path& instance,
                                                   const installed::Entry& entry);

// Anything but a mod is on; a mod is off while its ".disabled" twin is a file.
bool is_content_enabled(const std::filesystem::path& instance, const installed::Entry& entry);
// Anything but a mod is there; a mod is when its file is under its installed
// name (a jar turned off as its ".disabled" twin, or lost, is not).
bool content_file_exists(const std::filesystem::path& instance, const installed::Entry& entry);
base::Result<void> set_content_enabled(const std::filesystem::path& instance, const installed::Entry& entry,
                                           bool on);
// Deletes the entry's file and its twin, then drops the project's entries.
base::Result<installed::Entry> remove_installed_entry(const std::filesystem::path& instance,
                                                          std::string_view key);
// Deletes a carried mod's folder under torvane-mods and turns its id off; the
// caller drops the entry.
base::Result<void> remove_carried_mod(const std::filesystem::path& instance, const installed::Entry& entry);
// Removes one installed project by project id or slug: its file (a carried
// mod's folder), its on/off line when it is one of the game's own mods, and
// its entries.
base::Result<installed::Entry> uninstall_entries(const std::filesystem::path& instance, std::string_view key);

// The mod id of "torvane-native-mods/<id>.tvnmod" or "torvane-mods/<id>.tvmod".
std::optional<std::string> mod_id_from_install_path(std::string_view file);

}  // namespace content
