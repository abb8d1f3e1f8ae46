/*
 * Shares an instance's log and deletes a shared one again. The two commands are linked by the
 * `id:token` text: the first prints it, the second takes it as its argument.
 */
#include "cli/share_log_command.hpp"

#include <fmt/format.h>

#include "cli/output.hpp"
#include "game_log/game_log.hpp"

namespace cli {
base::Result<void> run_share_log(const CliCommand::ShareLog& command, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto shared, game_log::share_instance_log(call.folders, {.instance = command.instance}));
    // The token comes back from the share call and is not stored here, so this output is where the
    // user gets it.
    const std::string code = fmt::format("{}:{}", shared.id, shared.token);
    if (call.json) {
        print_json(json::Object{{"url", json::Value(shared.url)}, {"delete", json::Value(code)}});
        return {};
    }
    print_line(shared.url, stdout);
    print_line(fmt::format("Delete it: torvane-launcher unshare-log {}", code), stdout);
    return {};
}

base::Result<void> run_unshare_log(const CliCommand::UnshareLog& command, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto log, game_log::unshare_log(command.shared));
    if (call.json) print_json(json::Object{{"deleted", json::Value(log.id)}});
    else print_line(fmt::format("Deleted the shared log {}.", log.id), stdout);
    return {};
}

}  // namespace cli
