// The mod API generator: for every trait-method injection of a native build, the `Hooks`
// method and event struct added to the client's generated mod API, and the dispatch
// function its injection point calls.
#pragma once

#include "torvane-mod-api-gen/injection.hpp"
#include "torvane-mod-api-gen/lifetimes.hpp"
#include "torvane-mod-api-gen/trait_injection.hpp"
