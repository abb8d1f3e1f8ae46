#include "cli/prepare_command.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "game_builds/installed_builds.hpp"
#include "http_agent/http_agent.hpp"
#include "launch/java_launch.hpp"
#include "preparation/minecraft_folders.hpp"
#include "preparation/prepare_version.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "settings/settings.hpp"

namespace cli {
namespace {

void to_stdout(std::string_view line) {
    std::fprintf(stdout, "%.*s\n", static_cast<int>(line.size()), line.data());
    // A line must not wait behind a child's own output, nor be lost with the process.
    std::fflush(stdout);
}

}  // namespace

base::Result<void> run_prepare(const CliCommand::Prepare& command, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto tag, game_builds::resolve_game_version(call.folders, command.version));
    const auto source = preparation::choose_minecraft_source(call.folders, command.minecraft);
    auto session = call.http ? call.http
                             : std::make_shared<http_agent::Session>(
                                   [&folders = call.folders] { return settings::load_settings(folders).proxy; });
    TORVANE_TRY_ASSIGN(auto prepared,
                       preparation::prepare_game_version(call.folders, tag, source, command.download,
                                                         launch::download_to_memory(*session),
                                                         preparation::print_progress_line));
    preparation::prepare_version_sounds(call.folders, tag, prepared.minecraft, to_stdout);
    if (const auto* tool = std::get_if<run_context::ChildCommand>(&prepared.plan)) {
        TORVANE_TRY(runtime_slot::run_to_exit(call.folders.launcher_home(), *tool));
    } else {
        TORVANE_TRY(preparation::run_prepare_resources(std::get<preparation::PrepareRequest>(prepared.plan), to_stdout));
    }
    to_stdout(fmt::format("{} is prepared.", tag));
    return {};
}

}  // namespace cli
