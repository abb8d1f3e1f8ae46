// Native mods: the records of the native build, mod folders with their
// manifests, and what a build's identity is computed over (the bundle
// manifest itself is torvane-mods/native_manifest.hpp).
#pragma once

#include "native_mods/builds.hpp"
#include "native_mods/left_out.hpp"
#include "native_mods/mod_folder.hpp"
#include "native_mods/source_listing.hpp"
