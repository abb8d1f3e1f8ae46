// Game setting values: the architecture a player types, and the graphics API
// of a game folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.hpp"
#include "shared_enums/shared_enums.hpp"

namespace game_builds {

// Blanks trimmed and ASCII case ignored: auto/default, x64/amd64/x86_64, arm64/aarch64.
std::optional<shared_enums::GameArchitecture> parse_game_architecture(std::string_view text);

inline constexpr std::string_view graphics_file = "torvane-graphics.txt";
// Sets `graphicsApi` in the folder's torvane-graphics.txt when it is missing
// or "auto" (true); another API is left alone (false). The file is replaced
// whole, never half-written.
base::Result<bool> set_graphics_api(const std::filesystem::path& game_folder, std::string_view api);

}  // namespace game_builds
