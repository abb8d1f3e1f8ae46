// Preparing installed game builds from the player's own Minecraft files.
#pragma once

#include "preparation/client_staging.hpp"
#include "preparation/minecraft_folders.hpp"
#include "preparation/resource_parts.hpp"
#include "preparation/startup_check.hpp"

#include "game_builds/game_install.hpp"

namespace preparation {

// What follows an install, filled with this module's staging and repair of parts.
game_builds::InstallSeams install_seams(const run_context::Folders& folders);

}  // namespace preparation
