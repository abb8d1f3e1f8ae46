// Native mods installed from GitHub releases: where each one came from.
#pragma once

#include "github_mods/origin.hpp"
