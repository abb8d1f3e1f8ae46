// Opening the window when the command line falls through to it: a display
// must be there, then the window module beside the executable is loaded.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "run_context/folders.hpp"

namespace startup {

// The environment that decides whether a window can open.
struct DisplayEnvironment {
    std::optional<std::string> qpa_platform;  // QT_QPA_PLATFORM
    std::optional<std::string> display;       // DISPLAY
    std::optional<std::string> wayland_display;
    // Where local X servers put their sockets ("X{n}").
    std::filesystem::path x11_socket_folder = "/tmp/.X11-unix";
};
DisplayEnvironment display_environment();

// Why no window can open here, or nothing when a display looks reachable.
std::optional<std::string> display_problem(const DisplayEnvironment& environment);

// Checks the display, opens the module and runs the window; the exit code.
int open_window(const run_context::Folders& folders);
// The same for the setup window, or the uninstaller's with `uninstall`.
int open_setup_window(const run_context::Folders& folders, bool uninstall);

class RunningJobs;
// The program's end once the window has closed. The window's jobs get
// `bound` to end; past it the process ends here with `code` (the window's
// failure reported first, then with the fault's code), as the exit's
// teardown would free what they still read. Else the failure is raised as
// the run's fault, or `code` is returned.
int end_window_run(int code, const std::optional<std::string>& window_failure, RunningJobs& running,
                   std::chrono::milliseconds bound);

}  // namespace startup
