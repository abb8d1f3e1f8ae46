// Native mods: the manifest of an installed native mod and the records of
// the native build.
#pragma once

#include "native_mods/builds.hpp"
#include "native_mods/manifest.hpp"
