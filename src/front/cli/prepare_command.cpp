#include "cli/prepare_command.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "build_service/build_service.hpp"
#include "http_agent/http_agent.hpp"
#include "preparation/resource_parts.hpp"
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
    auto session = call.http ? call.http
                             : std::make_shared<http_agent::Session>(
                                   [&folders = call.folders] { return settings::load_settings(folders).proxy; });
    const build_service::PrepareSinks sinks{
        .steps = preparation::print_progress_line,
        .lines = to_stdout,
        .run_tool = [&](run_context::ChildCommand tool) {
            return runtime_slot::run_to_exit(call.folders.launcher_home(), std::move(tool));
        }};
    TORVANE_TRY_ASSIGN(const auto tag,
                       build_service::prepare(call.folders, {command.version, command.minecraft, command.download},
                                              *session, sinks));
    to_stdout(fmt::format("{} is prepared.", tag));
    return {};
}

}  // namespace cli
