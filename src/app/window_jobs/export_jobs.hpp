// An instance exported from the window, joined into the window's job table.
#pragma once

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

const Job& export_instance_job();

}  // namespace window_jobs
