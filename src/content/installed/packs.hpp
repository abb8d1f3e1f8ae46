// The modpacks installed as their own packs under <game data root>/torvane-packs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "installed/auto.hpp"

namespace installed {

struct InstalledPack {
    std::filesystem::path folder;
    auto_::Installed record;
};

// The pack.json of one pack folder; "{folder} is not an installed modpack."
// when it is missing, unreadable or does not decode.
base::Result<auto_::Installed> read_installed_pack(const std::filesystem::path& folder);

// Every folder of `<game root>/torvane-packs` whose pack.json decodes, sorted
// by lower-cased name (ties keep the listing order); nothing when the folder is missing.
std::vector<InstalledPack> list_installed_packs(const std::filesystem::path& game_root);

}  // namespace installed
