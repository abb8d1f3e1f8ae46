// The game-build back end: the folders every part of the launcher finds its
// files through, the facts about the launcher's own program, version tags,
// installed builds and their prepared state, and the file-tree helpers.
#pragma once

#include "backend/file_tree.hpp"
#include "backend/game_architecture.hpp"
#include "backend/game_commands.hpp"
#include "backend/game_settings.hpp"
#include "backend/installed_builds.hpp"
#include "backend/leftovers.hpp"
#include "backend/prepared.hpp"
#include "backend/tags.hpp"
#include "run_context/child_command.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"
