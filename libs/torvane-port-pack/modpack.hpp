// A Java Edition modpack, in whatever form the player has it, read into one
// `Pack`: a Modrinth or CurseForge archive, a crash-assistant mod list, or a
// launcher's instance folder (Prism, MultiMC, the CurseForge app, a plain
// game folder). Only reads; every failure is one line naming what it concerns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "platform/zip_archive.hpp"
#include "torvane-port-pack/pack.hpp"

namespace torvane_port_pack {

base::Result<Pack> read_modpack(const std::filesystem::path& path);

// The JSON document stored under `name` at the archive's root, or none when
// there is no such entry; "{name}: {error}" when it is too big, damaged, not
// UTF-8 or no JSON.
base::Result<std::optional<json::Value>> read_archive_json(const platform::zip::Archive& archive,
                                                           std::string_view name);
// In directory order; the archive reader's text alone when a name fails.
base::Result<std::vector<std::string>> archive_entry_names(const platform::zip::Archive& archive);

// The folder of an instance that holds its game files: ".minecraft",
// "minecraft" or the folder itself, whichever has "mods" or "resourcepacks".
base::Result<std::filesystem::path> find_game_folder(const std::filesystem::path& folder);
// Files below the folder at any depth; links to folders are followed, but a
// folder met again on the walk counts nothing, so a link loop ends.
std::uint64_t count_files(const std::filesystem::path& folder);
std::string sha1_hex(std::string_view bytes);
// A file's SHA-1 read in pieces; only a regular file is opened (a FIFO
// gives "{path}: not a regular file" at once).
base::Result<std::string> file_sha1_hex(const std::filesystem::path& path);
// The folder's entries whose extension is exactly "jar", in listing order;
// entries that cannot be read are skipped.
std::vector<std::filesystem::path> jar_paths(const std::filesystem::path& folder);

}  // namespace torvane_port_pack
