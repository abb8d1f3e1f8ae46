// The content service as one of the window's jobs runs it.
#pragma once

#include <memory>

#include "content/image_cache.hpp"
#include "mods/mods.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

// No notes on the terminal and the job's own web session; the run's registry
// and what this window's fit lines have learnt, when the window keeps them.
// Revoked content is left to the revocation check, which tells the page.
inline mods::Context mods_service(const Context& context, base::Progress progress = {}) {
    mods::Context service{.folders = context.folders, .http = nullptr, .note = [](std::string_view) {},
                          .progress = std::move(progress)};
    service.turn_off_revoked = false;
    service.registry = context.registry.get();
    if (context.fit_caches) service.fit_caches = context.fit_caches;
    return service;
}

// The icon addresses this window keeps; without them, the file read afresh.
inline std::shared_ptr<content::ProjectIcons> project_icon_map(const Context& context) {
    if (context.project_icons) return context.project_icons;
    return std::make_shared<content::ProjectIcons>(context.folders.launcher_home());
}

}  // namespace window_jobs
