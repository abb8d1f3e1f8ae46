// Native mods: the records of the native build (the manifest of a native mod
// is torvane-mods/native_manifest.hpp).
#pragma once

#include "native_mods/builds.hpp"
