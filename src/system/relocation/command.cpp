/*
 * Handles the launcher's `--relocate-data` command and reports its outcome to the user. The
 * command checks its arguments and that nothing is running, moves the data folders and, if asked,
 * starts the launcher again. That new process learns the result from one of two environment
 * variables, the old folders after a success or the error text after a failure, and the notice
 * functions turn them into translated messages.
 */
#include "relocation/relocation.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "data_location/data_location.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "i18n/i18n.hpp"
#include "platform/environment.hpp"
#include "platform/process.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"

namespace relocation {
namespace fs = std::filesystem;
namespace {

constexpr const char* backup_variable = "TORVANE_RELOCATION_BACKUP";
constexpr const char* error_variable = "TORVANE_RELOCATION_ERROR";

// The relaunched launcher gets the outcome, and nothing left over from an
// earlier move, through its environment; it is not waited for.
base::Result<void> relaunch(const fs::path& program, const char* variable, const std::string& value) {
    platform::Command command;
    // Only the program is passed on; repeating the arguments would start another move.
    command.argv = {program.string()};
    command.environment = platform::current_environment({backup_variable, error_variable});
    command.environment[variable] = value;
    command.in = command.out = command.err = platform::Stdio::Inherit;
    TORVANE_TRY(platform::start_detached(std::move(command)));
    return {};
}

}  // namespace

std::optional<std::string> environment_text(const char* name) {
    auto value = platform::env::bytes(name);
    if (!value) return std::nullopt;
    return base::lossy_text(*value);
}

std::optional<std::string> relocation_notice() {
    auto paths = environment_text(backup_variable);
    if (!paths) return std::nullopt;
    return i18n::translate_with("Data moved. Old folders still use disk space: {paths}. Verify your worlds and "
                                "instances before removing them yourself.",
                                {{"paths", *paths}});
}

std::optional<std::string> data_problem_notice(const data_location::State* location) {
    // A problem with the data folder in use now outranks the error left by a move. `location` may
    // be null, and then only the move's error is looked at.
    if (auto problem = location ? location->problem() : std::nullopt)
        return i18n::translate_with("Could not open the data folder: {error}", {{"error", *problem}});
    if (auto error = environment_text(error_variable))
        return i18n::translate_with("Data move failed: {error}", {{"error", *error}});
    return std::nullopt;
}

// None means the arguments are not for this command and startup goes on; otherwise the value is
// the exit code, 0 or 1. An empty `failure` stands for success throughout.
std::optional<int> relocate_data_from_command_line(std::span<const std::string_view> args,
                                                   const run_context::Folders& folders, const MoveOptions& options) {
    if (args.empty() || args[0] != "--relocate-data") return std::nullopt;
    std::string failure;
    std::string backup;
    if (args.size() < 2) {
        failure = "--relocate-data needs an empty destination folder";
    } else if (auto roots = folders.location() ? folders.location()->roots()
                                               : base::Result<std::optional<data_location::Roots>>{};
               !roots) {
        failure = roots.error().message();
    } else {
        const data_location::Roots given{folders.launcher_home(), folders.game_home(), folders.build_root()};
        const fs::path list[] = {given.launcher, given.game, given.build};
        // Must pass before the move begins, as a running program could still be using files in
        // these folders.
        if (auto idle = desktop_seams::check_running_for_move(list); !idle) {
            failure = idle.error().message();
        } else {
            // The old paths, one per line, for the notice after a restart. They are handed on only
            // if the move succeeds.
            backup = fmt::format("{}\n{}\n{}", base::display(given.launcher), base::display(given.game),
                                 base::display(given.build));
            MoveOptions run = options;
            if (folders.location()) run.source = folders.location()->source();
            auto moved = move_data_roots(given, fs::path(std::string(args[1])), run);
            if (moved) {
                std::fprintf(stdout, "%s\n", base::display(moved->launcher).c_str());
                // The relaunched launcher inherits this output stream, so the path is flushed
                // before that process can write to it.
                std::fflush(stdout);
            } else {
                failure = moved.error().message();
            }
        }
    }
    int code = 0;
    if (!failure.empty()) {
        std::fprintf(stderr, "Data was not relocated: %s\n", failure.c_str());
        code = 1;
    }
    // The launcher is reopened after a failed move as well, so that the user sees the reason in
    // its window.
    if (args.size() > 2 && args[2] == "--restart") {
        const auto program = options.relaunch.empty() ? run_context::current_exe_path() : options.relaunch;
        auto started = failure.empty() ? relaunch(program, backup_variable, backup)
                                       : relaunch(program, error_variable, failure);
        if (!started) {
            std::fprintf(stderr, "Could not reopen the launcher: %s\n", started.error().message().c_str());
            // A failed reopening gives exit code 1 even though the data may have been moved; the
            // text on stderr tells the two cases apart.
            code = 1;
        }
    }
    return code;
}

}  // namespace relocation
