// Where the player's own Minecraft: Java Edition files are expected: the one
// path `prepare` starts from, the first other launcher's game folder found
// here, and the folders whose libraries and assets may go with a chosen jar
// or fill a prepared build's missing parts. The settings are read afresh on
// every call.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "run_context/folders.hpp"

namespace preparation {

// The path given, else the settings' `minecraft_jar`, else their
// `minecraft_dir`, else the first other launcher's folder that exists, else
// the default ~/.minecraft (or $TORVANE_MINECRAFT_DIR), which may not exist.
std::filesystem::path choose_minecraft_source(const run_context::Folders& folders,
                                              const std::optional<std::filesystem::path>& given);

// The first other launcher's game folder that is a folder here, the official
// launcher's first.
std::optional<std::filesystem::path> detect_minecraft_folder();

// Existing folders only, each once, in this order: the settings'
// `minecraft_dir`, the default folder, <launcher home>/linked-minecraft,
// <launcher home>/minecraft, then the other launchers' game folders.
std::vector<std::filesystem::path> minecraft_candidate_folders(const run_context::Folders& folders);

}  // namespace preparation
