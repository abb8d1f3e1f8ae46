// The post-exit command of an instance's launch options, run once the game has ended.
#pragma once

#include "platform/process.hpp"

namespace launch {

// Runs the command to its end; when it can't start or fails, one line on
// standard error.
void run_post_exit_command(platform::Command command);

}  // namespace launch
