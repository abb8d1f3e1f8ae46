// The program's entry: the fixed start-up sequence that runs on the main
// thread before any front end, and the small readers it owns.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data_location/data_location.hpp"
#include "install/install.hpp"
#include "platform/registry.hpp"
#include "run_context/folders.hpp"
#include "uninstall_aside/uninstall_aside.hpp"

namespace http_agent {
class Session;
}

namespace startup {

// What start-up resolves once for the run and passes down: the data roots'
// overrides, read from the environment here and nowhere else, the data
// location with its lock, the data roots, and the HTTP session once the run
// has made it.
struct Context {
    data_location::Overrides overrides = data_location::read_overrides();
    data_location::State location{data_location::State::Source::of(overrides)};
    run_context::Folders folders{&location, overrides};
    std::shared_ptr<http_agent::Session> http;
};

// The exit code of a main thread that faulted.
inline constexpr int fault_exit_code = 101;

// The whole run: start-up through the thread wrapper, so a fault becomes the
// crash report and exit code 101.
int main_entry(int argc, char** argv);
// The sequence itself; `args` without the program name.
int run_startup(std::span<const std::string_view> args);

// ---- Run modes ----

// The window or front end this run opens, from the arguments and the program's name.
install::RunMode run_mode(std::span<const std::string_view> args);
// The exit code of a quiet setup or uninstall request, its lines printed; none otherwise.
std::optional<int> run_setup_command(std::span<const std::string_view> args, const run_context::Folders& folders);
// What the uninstallation needs of this run: the data roots, the running
// launchers to end, and the data move's lock held while the data goes.
uninstall_aside::Context uninstall_context(const platform::registry::Store& store, const run_context::Folders& folders);

// ---- Process-wide values ----

// Taken on first use, which is start-up.
std::chrono::steady_clock::time_point start_instant();

// ---- Readers ----

// The name the game itself uses: the "name:" line of torvane-player.txt in the game data root.
std::optional<std::string> read_game_player_name(const run_context::Folders& folders);

}  // namespace startup
