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
#include "torvane-mods/archive.hpp"
#include "torvane-mods/block_checks.hpp"
#include "torvane-mods/block_records.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-mods/content.hpp"
#include "torvane-mods/content_records.hpp"
#include "torvane-mods/download.hpp"
#include "torvane-mods/modpack.hpp"
#include "torvane-mods/package.hpp"
#include "torvane-mods/wasm.hpp"
