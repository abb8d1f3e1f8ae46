// Game data prepared from the player's own Minecraft: Java Edition files.
#pragma once

#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/pyjson.hpp"
