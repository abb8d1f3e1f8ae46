// The mod registry index and its download checks; mod manifests, packages,
// native bundles, content files and registry modpacks.
#pragma once

#include "torvane-mods/enums.hpp"
#include "torvane-mods/index.hpp"
#include "torvane-mods/minisign.hpp"
#include "torvane-mods/quoted.hpp"
#include "torvane-mods/records.hpp"
#include "torvane-mods/mod_manifest.hpp"
#include "torvane-mods/native_manifest.hpp"
