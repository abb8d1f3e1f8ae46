// The console a child process writes to.
#pragma once

#include <cstdio>

#include "base/error.hpp"

namespace platform {

// A child inherits its parent's terminal here, so there is nothing to attach.
inline base::Result<void> attach_parent_console() { return {}; }

// The stream writes to a terminal (progress is drawn in place only there).
bool is_terminal(std::FILE* stream);

}  // namespace platform
