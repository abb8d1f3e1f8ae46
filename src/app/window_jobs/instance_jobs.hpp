// The instance dialog's jobs, joined into the window's job table.
#pragma once

#include <span>

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

std::span<const Job> instance_jobs();

}  // namespace window_jobs
