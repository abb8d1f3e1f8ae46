/*
 * Builds the inventory of one side from its jar, passing failures on.
 */
#include "torvane-prepare/inventory.hpp"
#include "torvane-prepare/jobs.hpp"

namespace torvane_prepare {

base::Result<pyjson::Value> side_inventory(const Side& side) { return jar_inventory(side.jar); }

}  // namespace torvane_prepare
