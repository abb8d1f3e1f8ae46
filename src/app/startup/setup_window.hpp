// The setup and uninstaller windows' back end: the window module draws them,
// and their work runs here, through the install and uninstall services the
// quiet forms run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/registry.hpp"
#include "run_context/folders.hpp"
#include "startup/window_backend.hpp"
#include "window/window.hpp"
#include "window_jobs/window_jobs.hpp"

namespace startup {

// Lives as long as the window runs; `start.program` points at it.
struct SetupBackend {
    SetupBackend(const run_context::Folders& run_folders, platform::registry::Store user_store)
        : folders(run_folders), store(std::move(user_store)) {}
    const run_context::Folders& folders;
    platform::registry::Store store;
    std::shared_ptr<window_jobs::PostGate> gate = std::make_shared<window_jobs::PostGate>();
    std::shared_ptr<RunningJobs> running_jobs = std::make_shared<RunningJobs>();
    // "window-fault": the crash report's message once the window returned.
    std::optional<std::string> fault;
    // Set once a Quit ran the shutdown steps, which run once.
    bool finished = false;
};

// The calls the window makes: "setup-state" (the registered installation's
// folder when its program is there, and the default folder), "setup-folder"
// (the installation folder made of a picked one), "setup-settings" (the
// settings record when the file's stamp differs from the one sent),
// "setup-launch" (the installed launcher started); and the job "setup-job".
// Its Quit runs the launcher's shutdown steps: this window starts no server
// and stages no update, so what is left is the telemetry outbox, sent within
// its three-second bound.
void fill_setup_backend(window::Start& start, SetupBackend& backend);

// The stamp of the settings file (its size and modification time), none
// when it is missing.
std::optional<std::string> settings_stamp(const std::filesystem::path& launcher_root);

}  // namespace startup
