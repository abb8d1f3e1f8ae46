// The game-build back end. So far: the folders every part of the launcher
// finds its files through, and the facts about the launcher's own program.
#pragma once

#include "backend/folders.hpp"
#include "backend/game_architecture.hpp"
#include "backend/leftovers.hpp"
#include "backend/tags.hpp"
