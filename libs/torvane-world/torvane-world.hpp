// The game's binary tag format and the gzip form its level.dat is stored in.
#pragma once

#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"
