// The Versions page's own jobs: the installed builds' sizes and records, and
// a game build archive imported from the page's picker.
#pragma once

#include <array>

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

const std::array<Job, 2>& versions_jobs();

}  // namespace window_jobs
