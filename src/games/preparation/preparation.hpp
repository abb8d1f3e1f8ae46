// Preparing installed game builds from the player's own Minecraft files.
#pragma once

#include "preparation/minecraft_folders.hpp"
