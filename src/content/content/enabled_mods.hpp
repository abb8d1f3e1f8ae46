// torvane-mods.txt: which of the game's own mods are on. The game reads the
// same file, so lines the launcher does not own are kept as they are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace content {

inline constexpr std::string_view enabled_mods_file_name = "torvane-mods.txt";

// Whether some line "mod.{id}: true" (blanks around key and value allowed)
// is in the file; a missing or unreadable file counts as empty.
bool is_mod_enabled(const std::filesystem::path& instance, std::string_view mod_id);
// The file's text with every line of the mod dropped and, when on, one
// "mod.{id}:true" line added at the end; other lines kept byte for byte.
std::string with_mod_enabled(std::string_view text, std::string_view mod_id, bool on);
// Rewrites the file with the mod on or off. A file that exists but can't be
// read as UTF-8 is left alone ("{path}: {error}"), so its other lines are
// never lost.
base::Result<void> set_mod_enabled(const std::filesystem::path& instance, std::string_view mod_id, bool on);

}  // namespace content
