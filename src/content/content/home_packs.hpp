// Registry modpacks installed as profiles of their own:
// <game home>/torvane-packs/<id> with pack.json, the archive and `home`, the
// game folder the pack plays in.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "base/error.hpp"
#include "installed/packs.hpp"
#include "platform/process.hpp"

namespace content {

std::filesystem::path home_packs_dir(const std::filesystem::path& game_home);
std::filesystem::path pack_home_dir(const std::filesystem::path& pack_folder);
// The record of pack.json with its folder; none when it is missing or not the
// five members.
std::optional<installed::InstalledPack> read_home_pack(const std::filesystem::path& pack_folder);
bool is_home_pack(const std::filesystem::path& pack_folder);
// Sorted by lower-cased name.
std::vector<installed::InstalledPack> list_home_packs(const std::filesystem::path& game_home);
// Deletes a home pack for good; only a pack directly inside torvane-packs.
base::Result<void> remove_home_pack(const std::filesystem::path& game_home,
                                        const std::filesystem::path& pack_folder);
// Readies the pack's home for a game that plays inside the pack and returns
// it: the home gets the player's options.txt the first time.
// `turn_off_revoked` is the registry's sweep of revoked content.
base::Result<std::filesystem::path> play_home_pack(
    const std::filesystem::path& game_home, const std::filesystem::path& pack_folder,
    const std::function<void(const std::filesystem::path&)>& turn_off_revoked);
// Makes `command` start the game inside the pack: its working folder and
// TORVANE_HOME are the pack's home (see `play_home_pack`).
base::Result<void> home_pack_command(const std::filesystem::path& game_home, platform::Command& command,
                                         const std::filesystem::path& pack_folder,
                                         const std::function<void(const std::filesystem::path&)>& turn_off_revoked);

}  // namespace content
