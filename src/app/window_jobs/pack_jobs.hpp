// The modpacks section's work: the same port services as the command line's
// `modpack import`, `modpack port`, `modpack list` and `modpack remove`.
#pragma once

#include <span>

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

// "pack-import" {"path"} and "pack-port" {"folder", "jars"?}: PackProgress
// per line, then PackDone.
std::span<const Job> pack_jobs();
// "modpacks" {}: the ports, the home packs and whether a game can start;
// "remove-modpack" {"folder"}: a port or home pack into the trash.
std::span<const Call> pack_calls();

}  // namespace window_jobs
