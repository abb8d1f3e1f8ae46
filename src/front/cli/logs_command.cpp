#include "cli/logs_command.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "base/text.hpp"
#include "cli/output.hpp"
#include "game_builds/game_logs.hpp"

namespace cli {
namespace {

// An instance plays in a folder of its own and writes its log there, so the
// command says which log it reads.
constexpr std::string_view which_log =
    "the game folder's log; an instance of its own writes logs/latest.log in its folder";

}  // namespace

base::Result<void> run_logs(const CliCommand::Logs& command, const Invocation& call) {
    auto tail = game_builds::read_game_log_tail(call.folders, command.lines, command.crash);
    if (!tail && !command.crash)
        return base::fail(tail.error().with_message(fmt::format("{}. logs reads {}.", tail.error().message(), which_log)));
    TORVANE_TRY(tail);
    if (call.json) {
        print_json(json::Object{{"path", json::Value(tail->path.string())}, {"text", json::Value(tail->text)}});
        return {};
    }
    // On standard error, so standard output stays the text exactly as read.
    if (!command.crash) print_line(fmt::format("{}: {}", base::display(tail->path), which_log), stderr);
    std::fwrite(tail->text.data(), 1, tail->text.size(), stdout);  // exactly as read
    return {};
}

}  // namespace cli
