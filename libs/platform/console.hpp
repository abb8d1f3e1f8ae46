// The console a child process writes to.
#pragma once

#include "platform/error.hpp"

namespace platform {

// A child inherits its parent's terminal here, so there is nothing to attach.
inline Result<void> attach_parent_console() { return {}; }

}  // namespace platform
