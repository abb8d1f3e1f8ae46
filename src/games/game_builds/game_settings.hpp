// Game setting values: the architecture a player types, and the graphics API
// of a game folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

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
// `set_graphics_api` on each folder in turn; a folder that fails is told on
// `warn` as "Torvane launcher: could not switch to {name}: {error}" (`name`
// is the API as the player reads it) and the next one is tried.
void switch_graphics_api(const std::vector<std::filesystem::path>& game_folders, std::string_view api,
                         std::string_view name, const std::function<void(std::string_view line)>& warn);

}  // namespace game_builds
