// The resourcepacks and shaderpacks folders of an instance: listing, finding,
// adding a pack file the player brings, and moving one to the trash.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "packs/pack_records.hpp"

namespace packs {

std::filesystem::path pack_folder(const std::filesystem::path& instance, PackKind kind);

// Ordered by title lower-cased; for shader packs one row per pick name.
std::vector<PackRow> list_packs(const std::filesystem::path& instance, PackKind kind);
// The rows `read_pack` makes of a pack folder's entries, in listing order.
std::vector<PackRow> collect_packs(const std::vector<std::string>& names, const std::filesystem::path& folder,
                                   PackKind kind, const std::vector<std::string>& enabled);
// By exact file name, else by title ignoring ASCII case.
base::Result<PackRow> find_pack(const std::filesystem::path& instance, PackKind kind, std::string_view name);
// The kind a brought file would be added as, or why it is refused: `file` as
// the player named it, `source` the file its links lead to.
base::Result<PackKind> check_pack_source(const std::filesystem::path& file,
                                         const base::Result<std::filesystem::path>& source);
// Copied under a free name, turned off; a copy the game could not read stays
// in the pack folder when the refusal is returned. A link the player names
// is followed: its file is copied, under the link's name.
base::Result<PackRow> add_pack(const std::filesystem::path& instance, const std::filesystem::path& file);
// Turned off first when on, then moved to the trash.
base::Result<void> trash_pack(const std::filesystem::path& instance, const PackRow& row);

// The `packs` commands on a pack by its name: found, then turned on or off, or
// moved to the trash; the pack as found.
base::Result<PackRow> switch_pack(const std::filesystem::path& instance, PackKind kind, std::string_view name, bool on);
base::Result<PackRow> remove_pack(const std::filesystem::path& instance, PackKind kind, std::string_view name);

// The system's own text of a file failure (without its path), else the message.
std::string system_text_of(const base::Error& error);

// The name the n-th copy takes: "{stem} ({n}){suffix}".
std::filesystem::path free_destination(const std::filesystem::path& folder, const std::filesystem::path& file_name,
                                       std::string_view numbered_suffix);

}  // namespace packs
