// The import of files dropped on the window, joined into the window's job table.
#pragma once

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

const Job& drop_job();

}  // namespace window_jobs
