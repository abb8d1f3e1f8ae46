// An instance's launch options: commands around the game, its environment and
// the helpers it runs under; splitting typed commands and the hook variables.
#pragma once

#include "launch_options/hooks.hpp"
#include "launch_options/options.hpp"
