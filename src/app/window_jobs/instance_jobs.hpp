// The instance dialog's jobs, joined into the window's job table.
#pragma once

#include <span>

#include "shell_messages/instance_calls.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

std::span<const Job> instance_jobs();
// The call "set-instance-memory".
base::Result<shell_messages::Done> set_instance_memory_call(const Context& context,
                                                            const shell_messages::SetInstanceMemory& request);

}  // namespace window_jobs
