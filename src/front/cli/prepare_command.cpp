/*
 * Prepares one version's resources through the build service and reports the resulting tag as a
 * sentence or a JSON object. The handler picks an HTTP session and a set of sinks first; the
 * service gets both and reports back through the sinks. With `--json`, lines and child output move
 * to standard error, which leaves standard output to the final object.
 */
#include "cli/prepare_command.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "build_service/build_service.hpp"
#include "cli/output.hpp"
#include "http_agent/http_agent.hpp"
#include "preparation/resource_parts.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "settings/settings.hpp"

namespace cli {
namespace {

// The explicit precision bounds the read, because a string_view need not end in a null byte.
void line_to(std::FILE* stream, std::string_view line) {
    std::fprintf(stream, "%.*s\n", static_cast<int>(line.size()), line.data());
    // A line must not wait behind a child's own output, nor be lost with the process.
    std::fflush(stream);
}
void to_stdout(std::string_view line) { line_to(stdout, line); }
// With --json standard output holds only the result.
void to_stderr(std::string_view line) { line_to(stderr, line); }

}  // namespace

base::Result<void> run_prepare(const CliCommand::Prepare& command, const Invocation& call) {
    // A session the invocation already carries is reused. Otherwise the lambda loads the proxy
    // setting when the session calls it, through a reference to the caller's folders.
    auto session = call.http ? call.http
                             : std::make_shared<http_agent::Session>(
                                   [&folders = call.folders] { return settings::load_settings(folders).proxy; });
    const build_service::PrepareSinks sinks{
        .steps = preparation::print_progress_line,
        .lines = call.json ? to_stderr : to_stdout,
        .run_tool = [&](run_context::ChildCommand tool) {
            return runtime_slot::run_to_exit(call.folders.launcher_home(), std::move(tool),
                                             call.json ? runtime_slot::ChildOutput::ToStandardError
                                                       : runtime_slot::ChildOutput::Shared);
        }};
    // A failure returns here, before any result is printed.
    TORVANE_TRY_ASSIGN(const auto tag,
                       build_service::prepare(call.folders, {command.version, command.minecraft, command.download},
                                              *session, sinks));
    if (call.json) print_json(json::Object{{"prepared", tag}});
    else to_stdout(fmt::format("{} is prepared.", tag));
    return {};
}

}  // namespace cli
