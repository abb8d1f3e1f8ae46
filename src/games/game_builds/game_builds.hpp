// Torvane game builds: version tags, installed builds and their removal, the
// prepared state, game setting values and the commands that run a build.
// Releases, their signatures, installs and pruning have headers of their own.
#pragma once

#include "game_builds/file_tree.hpp"
#include "game_builds/game_architecture.hpp"
#include "game_builds/game_commands.hpp"
#include "game_builds/game_settings.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "game_builds/tags.hpp"
