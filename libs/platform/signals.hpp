// Termination requests turned into something an event loop can wait on.
#pragma once

#include "base/error.hpp"

namespace platform {

// A descriptor that turns readable once SIGTERM arrives. From the first call
// on, SIGTERM no longer ends the process at once: its owner reads the
// descriptor and shuts down in order. The same descriptor on every call.
base::Result<int> termination_descriptor();

}  // namespace platform
