// The jobs of adding native mods from GitHub, joined into the window's job table.
#pragma once

#include <span>

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

std::span<const Job> github_jobs();

}  // namespace window_jobs
