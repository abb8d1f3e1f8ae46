#include "startup/window_open.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"
#include "platform/environment.hpp"
#include "platform/threads.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"
#include "startup/setup_window.hpp"
#include "startup/startup.hpp"
#include "startup/window_backend.hpp"
#include "window/window.hpp"

namespace startup {
namespace {

bool present(const std::optional<std::string>& value) { return value && !value->empty(); }

// ":0" or ":1.0" names a local server whose socket is "X0" / "X1"; a host
// name before the colon is a remote one, which only Qt can try.
std::optional<std::string> local_x_socket(std::string_view display) {
    if (display.empty() || display.front() != ':') return std::nullopt;
    auto number = display.substr(1, display.find('.') == std::string_view::npos ? display.size() - 1
                                                                              : display.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return "X" + std::string(number);
}

std::optional<std::string> x_problem(const DisplayEnvironment& environment) {
    if (!present(environment.display)) return "no X display to open the window on: DISPLAY is not set";
    auto socket = local_x_socket(*environment.display);
    std::error_code ignored;
    if (socket && !std::filesystem::exists(environment.x11_socket_folder / *socket, ignored))
        return fmt::format("no X server is running on display {}", *environment.display);
    return std::nullopt;
}

// The window's own threads join the open window's job count; the starter
// the module holds is a plain function, so the count is kept here.
std::shared_ptr<RunningJobs> window_threads;

void start_guarded_thread(const char* name, void (*body)(void*), void* context) {
    start_counted_thread(window_threads, name, body, context);
}

int fail_line(const std::string& text) {
    std::fprintf(stderr, "error: %s\n", text.c_str());
    return 1;
}

}  // namespace

DisplayEnvironment display_environment() {
    DisplayEnvironment environment;
    environment.qpa_platform = platform::env::text("QT_QPA_PLATFORM");
    environment.display = platform::env::text("DISPLAY");
    environment.wayland_display = platform::env::text("WAYLAND_DISPLAY");
    return environment;
}

std::optional<std::string> display_problem(const DisplayEnvironment& environment) {
    if (present(environment.qpa_platform)) {
        // Qt takes the first of a ";" list that works; only the first is judged.
        std::string_view first(*environment.qpa_platform);
        first = first.substr(0, first.find(';'));
        if (first.starts_with("xcb")) return x_problem(environment);
        if (first.starts_with("wayland") && !present(environment.wayland_display))
            return "no Wayland display to open the window on: WAYLAND_DISPLAY is not set";
        // offscreen, vnc, eglfs... need no display server.
        return std::nullopt;
    }
    if (present(environment.wayland_display)) return std::nullopt;
    if (!present(environment.display))
        return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set "
               "(run `torvane-launcher --help` for the commands)";
    return x_problem(environment);
}

namespace {

// A display to open on, then the window module beside the executable; else
// the line that says why not.
base::Result<platform::DynamicLibrary> open_window_module() {
    if (auto problem = display_problem(display_environment())) return base::fail(*problem);
    const auto module = run_context::current_exe_path().parent_path() / window::module_file_name;
    auto library = platform::DynamicLibrary::open(module.native());
    if (!library) return base::fail("the window module could not be loaded: " + library.error().message());
    return library;
}

}  // namespace

int open_window(const run_context::Folders& folders) {
    auto library = open_window_module();
    if (!library) return fail_line(library.error().message());
    auto entry = library->function<window::Entry>(window::entry_symbol);
    if (!entry) return fail_line("the window module could not be loaded: " + entry.error().message());
    const std::string root = folders.launcher_home().string();
    int code = 0;
    std::optional<std::string> window_failure;
    std::optional<std::string> window_fault;
    std::shared_ptr<RunningJobs> running_jobs;
    {
        window::Start start;
        start.start_thread = start_guarded_thread;
        start.launcher_root = root.c_str();
        start.started_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(start_instant().time_since_epoch()).count();
        WindowBackend backend{folders};
        running_jobs = backend.running_jobs;
        window_threads = running_jobs;
        fill_window_backend(start, backend);
        use_settings_language(folders);
        code = (*entry)(&start);
        finish_window(backend);
        window_failure = backend.window_failure;
        window_fault = backend.window_fault;
    }  // the games it started are waited for here
    if (window_fault) {
        (void)running_jobs->wait_for_none(job_end_wait);
        platform::fault(*window_fault);
    }
    return end_window_run(code, window_failure, *running_jobs, job_end_wait);
}

int open_setup_window(const run_context::Folders& folders, bool uninstall) {
    auto library = open_window_module();
    if (!library) return fail_line(library.error().message());
    // Nothing can be found registered or be registered without the store.
    auto store = platform::registry::Store::user();
    if (!store) return fail_line("The registry: " + store.error().message());
    auto entry = library->function<window::SetupEntry>(window::setup_entry_symbol);
    if (!entry) return fail_line("the window module could not be loaded: " + entry.error().message());
    const std::string root = folders.launcher_home().string();
    // Outlives the wait below: the job reads the store and the folders.
    SetupBackend backend{folders, std::move(*store)};
    window_threads = backend.running_jobs;
    window::Start start;
    start.start_thread = start_guarded_thread;
    start.launcher_root = root.c_str();
    start.started_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(start_instant().time_since_epoch()).count();
    fill_setup_backend(start, backend);
    const int code = (*entry)(&start, uninstall);
    if (backend.fault) {
        (void)backend.running_jobs->wait_for_none(job_end_wait);
        platform::fault(*backend.fault);
    }
    return end_window_run(code, std::nullopt, *backend.running_jobs, job_end_wait);
}

int end_window_run(int code, const std::optional<std::string>& window_failure, RunningJobs& running,
                   std::chrono::milliseconds bound) {
    // A job the window started may still run (a download the quit cannot cut
    // short). The exit's teardown would free the folders and libraries it
    // uses, so past a short wait the program ends here, its output written.
    if (!running.wait_for_none(bound)) {
        // Reported without unwinding: the run context the jobs read must not go.
        if (window_failure) {
            (void)platform::run_guarded("main", [&] { platform::fault("window: " + *window_failure); });
            code = fault_exit_code;
        }
        std::fflush(nullptr);
        std::_Exit(code);
    }
    // The crash report names the graphics error, with the driver advice.
    if (window_failure) platform::fault("window: " + *window_failure);
    return code;
}

}  // namespace startup
