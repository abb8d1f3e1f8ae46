// The sharing jobs (this computer shared through Tailscale), joined into the
// window's job table.
#pragma once

#include <span>

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

std::span<const Job> sharing_jobs();

}  // namespace window_jobs
