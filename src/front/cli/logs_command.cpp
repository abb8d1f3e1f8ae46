#include "cli/logs_command.hpp"

#include <cstdio>

#include "cli/output.hpp"
#include "game_builds/game_logs.hpp"

namespace cli {

base::Result<void> run_logs(const CliCommand::Logs& command, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto tail, game_builds::read_game_log_tail(call.folders, command.lines, command.crash));
    if (call.json) {
        print_json(json::Object{{"path", json::Value(tail.path.string())}, {"text", json::Value(tail.text)}});
        return {};
    }
    std::fwrite(tail.text.data(), 1, tail.text.size(), stdout);  // exactly as read
    return {};
}

}  // namespace cli
