// What the window takes from the environment as it opens: read once, at its
// entry, and kept by the Launcher, so every view reads the same values.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "run_context/start_page.hpp"

namespace launcher_view {

struct StartVariables {
    // TORVANE_LAUNCHER_PAGE, the page the window opens on.
    run_context::StartPage page;
    // TORVANE_LAUNCHER_PROJECT: the project page to open once its row is among
    // the first results; none when unset or empty.
    std::optional<std::string> project;
    // TORVANE_LAUNCHER_BENCH, set (even empty): the benchmark script runs and
    // writes its report to the file it names.
    std::optional<std::filesystem::path> bench;
    // TORVANE_LAUNCHER_APPEARANCE as text: the look asked over the settings.
    std::optional<std::string> appearance;
    // HOME, which the paths the pages and toasts show are shortened against;
    // none when unset or empty.
    std::optional<std::string> home;
};

}  // namespace launcher_view
