// What the launcher hands the game about cosmetics: the switch that offers
// the wardrobe at all, the cosmetics lines of the game's torvane-extras.txt,
// and the two flag files of "{key}:true|false" lines the game reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.hpp"

namespace torvane_cosmetics {

enum class OthersShown : std::uint8_t { shown, name_tags, hidden };

struct CosmeticsSwitches {
    bool mine = true;
    bool hide_effects = false;
    std::optional<OthersShown> others;
    bool operator==(const CosmeticsSwitches&) const = default;
};

inline constexpr std::string_view extras_file = "torvane-extras.txt";
inline constexpr std::string_view visible_file = "cosmetics-visible.txt";
inline constexpr std::string_view owned_file = "cosmetics-owned.txt";

// TORVANE_COSMETICS is exactly "1".
bool cosmetics_enabled();

std::optional<OthersShown> parse_others_shown(std::string_view value);
std::string_view others_shown_text(OthersShown others);
CosmeticsSwitches parse_cosmetics_switches(std::string_view text);
// The defaults when the file can't be read.
CosmeticsSwitches read_cosmetics_switches(const std::filesystem::path& game_folder);
// Every other line kept (bytes as they are), the cosmetics lines last; a file
// that is there but can't be read is left alone and its error given.
base::Result<void> write_cosmetics_switches(const CosmeticsSwitches& switches,
                                            const std::filesystem::path& game_folder);
// False only for a line "torvaneListed:false".
bool read_listed_switch(const std::filesystem::path& game_folder);

// The key's line replaced by "{key}:{value}" at the end; lines without a
// colon dropped, the others kept byte for byte.
base::Result<void> write_flag_line(const std::filesystem::path& game_folder, std::string_view file_name,
                                   std::string_view key, bool value);
base::Result<void> write_cosmetics_visible(const std::filesystem::path& game_folder, std::string_view key, bool value);
base::Result<void> write_cosmetics_owned(const std::filesystem::path& game_folder, std::string_view key, bool value);

}  // namespace torvane_cosmetics
