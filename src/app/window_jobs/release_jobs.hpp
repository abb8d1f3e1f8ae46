// The release, install and launcher-update jobs, joined into the window's job table.
#pragma once

#include <array>

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

const std::array<Job, 4>& release_jobs();

}  // namespace window_jobs
