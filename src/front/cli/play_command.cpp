// `play`: the play service's request from the command line, run in the
// foreground; its lines go to standard error.
#include "cli/play_command.hpp"

#include "cli/output.hpp"
#include "play/play.hpp"

namespace cli {

base::Result<void> run_play(const CliCommand::Play& c, const Invocation& call) {
    const play::Request request{.instance = c.instance,
                                .version = c.version,
                                .world = c.world,
                                .creative = c.creative,
                                .join = c.join,
                                .server = c.server,
                                .arguments = c.arg,
                                .account = c.account};
    const play::Context context{.folders = call.folders,
                                .http = call.http,
                                .note = [](std::string_view line) { print_line(line, stderr); },
                                .progress = progress_lines()};
    TORVANE_TRY_ASSIGN(auto prepared, play::prepare(context, request));
    return play::run(context, std::move(prepared));
}

}  // namespace cli
