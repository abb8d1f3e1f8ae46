// Java Edition modpacks read for porting, the census of their jars, the
// records the pack porting tools keep in a port's folder, and the
// resource-pack staging report the launcher writes there.
#pragma once

#include "torvane-port-pack/capped.hpp"
#include "torvane-port-pack/carried.hpp"
#include "torvane-port-pack/census.hpp"
#include "torvane-port-pack/check.hpp"
#include "torvane-port-pack/classes.hpp"
#include "torvane-port-pack/fetched.hpp"
#include "torvane-port-pack/inventory.hpp"
#include "torvane-port-pack/jar_info.hpp"
#include "torvane-port-pack/manifests.hpp"
#include "torvane-port-pack/modpack.hpp"
#include "torvane-port-pack/pack.hpp"
#include "torvane-port-pack/pack_tree.hpp"
#include "torvane-port-pack/rows.hpp"
#include "torvane-port-pack/staging.hpp"
