// A modpack of the game's own registry installed, or updated, as a home pack:
// its archive checked, every mod it pins installed from the registry into the
// pack's home, its overrides written on the first install, pack.json last.
#pragma once

#include <string_view>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/home_packs.hpp"
#include "content/installs.hpp"
#include "content/registry_client.hpp"

namespace content {

// All or nothing: a failed first install leaves no pack folder, a failed
// update leaves the pack's mods, switches and record as they were.
base::Result<installed::InstalledPack> install_registry_modpack(Registry& registry, std::string_view id,
                                                                    const base::Progress& progress);

}  // namespace content
