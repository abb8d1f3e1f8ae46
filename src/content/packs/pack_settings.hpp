// The pack choices the game keeps in its settings files: options.txt's
// resourcePacks and torvane-graphics.txt's pickedShaderPack. Every read goes
// to the files, so a change the game made is seen at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "packs/pack_records.hpp"

namespace packs {

inline constexpr std::string_view options_file = "options.txt";
inline constexpr std::string_view graphics_file = "torvane-graphics.txt";

// The rest of the first line that begins with "{key}:", unchanged.
std::optional<std::string> get_option(std::string_view text, std::string_view key);
// Rewrites the first line of `key` (or appends one), keeping every other
// line; the file is replaced atomically. A file that can't be read, or isn't
// UTF-8, gives "{path}: {error}" and is left alone.
base::Result<void> set_option(const std::filesystem::path& file, std::string_view key, std::string_view value);
// The texts of the JSON array under `key`; empty when it is anything else.
std::vector<std::string> resource_pack_list(std::string_view text, std::string_view key);
// The compact form the launcher writes: ["a","b"].
std::string compact_pack_list(const std::vector<std::string>& names);

// The names (or pick names) of the turned-on packs of a kind.
std::vector<std::string> enabled_pack_names(const std::filesystem::path& instance, PackKind kind);
base::Result<void> set_pack_enabled(const std::filesystem::path& instance, const PackRow& row, bool on);
// Seeds a newly picked own-form pack's options from those the game kept for
// the previous pick; never replaces an options file.
base::Result<void> carry_shader_options(const std::filesystem::path& instance, const std::filesystem::path& pack,
                                            std::string_view pick);

}  // namespace packs
