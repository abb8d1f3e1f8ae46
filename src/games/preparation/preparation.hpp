// Preparing installed game builds from the player's own Minecraft files.
#pragma once

#include "preparation/client_staging.hpp"
#include "preparation/minecraft_folders.hpp"
#include "preparation/resource_parts.hpp"
#include "preparation/startup_check.hpp"
