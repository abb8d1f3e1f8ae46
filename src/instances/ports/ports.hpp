// Port folders: ported modpacks under the game home, each played as its own instance.
#pragma once

#include "ports/folders.hpp"
