/*
 * Fills one record from the environment and the run context and returns it by value.
 */
#include "window/start/start_variables.hpp"

#include <filesystem>

#include "appearance/appearance.hpp"
#include "glass_toast/glass_toast.hpp"
#include "platform/environment.hpp"

namespace window {

launcher_view::StartVariables read_start_variables() {
    launcher_view::StartVariables start;
    start.page = run_context::read_start_page();
    start.project = platform::env::bytes("TORVANE_LAUNCHER_PROJECT");
    // Set even empty, the benchmark runs.
    if (auto bench = platform::env::bytes_if_set("TORVANE_LAUNCHER_BENCH")) start.bench = std::filesystem::path(*bench);
    // An unset TORVANE_LAUNCHER_BENCH leaves `bench` as the record's default made it; the other
    // four fields are assigned on every call.
    start.appearance = appearance::environment_override();
    start.home = glass_toast::home_from_environment();
    return start;
}

}  // namespace window
