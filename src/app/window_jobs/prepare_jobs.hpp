// The window's preparation of a game build's data, through the same service
// as the command line's `prepare`, and what the home page asks of a build's
// preparation before it offers Play.
#pragma once

#include <span>

#include "shell_messages/instance_calls.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

// "prepare-version" {"version"?, "download"}: its steps and lines as console
// lines of source 0, its step and Mojang download figures as they change,
// then its end as a process end of source 0.
std::span<const Job> prepare_jobs();
// "version-readiness" {"version"}: {"prepared", "sounds", "pin"} of an installed build,
// and "resources", its prepared files' folder, once prepared.
base::Result<shell_messages::VersionReadinessReply> version_readiness(const Context& context,
                                                                   const shell_messages::VersionReadiness& asked);

}  // namespace window_jobs
