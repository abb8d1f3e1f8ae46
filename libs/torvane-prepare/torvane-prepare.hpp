// Game data prepared from the player's own Minecraft: Java Edition files.
// The entries other modules call; the rest of the library is behind them.
#pragma once

#include "torvane-prepare/client_import.hpp"
#include "torvane-prepare/crate_digest.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/prepared_record.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/research_lock.hpp"
#include "torvane-prepare/vanilla_install.hpp"
