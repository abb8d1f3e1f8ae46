#include "cli/share_log_command.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "cli/output.hpp"
#include "game_builds/game_logs.hpp"
#include "game_log/game_log.hpp"
#include "instances/instances.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace cli {
base::Result<void> run_share_log(const CliCommand::ShareLog& command, const Invocation& call) {
    const instances::Roots roots{call.folders.game_home(), call.folders.launcher_home()};
    instances::ListedInstance instance;
    if (command.instance) {
        TORVANE_TRY_ASSIGN(instance, instances::load_instance(roots, *command.instance));
    } else {
        instance = instances::selected_instance(roots);
    }
    const auto path = instance.folder / "logs" / "latest.log";
    const auto log = platform::read_text(path, UINT64_MAX);
    if (!log && log.error().os_code() == ENOENT) return base::fail(game_builds::no_game_log_text(path));
    if (!log) return base::unexpected(log.error());
    const auto names = game_log::log_private_names(call.folders, {instance.folder, call.folders.game_home()});
    const auto scrubbed = game_log::scrub_game_log(*log, platform::home_folder(), names);
    TORVANE_TRY_ASSIGN(auto shared, game_log::upload_game_log(scrubbed));
    const std::string code = fmt::format("{}:{}", shared.id, shared.token);
    if (call.json) {
        print_json(json::Object{{"url", json::Value(shared.url)}, {"delete", json::Value(code)}});
        return {};
    }
    print_line(shared.url, stdout);
    print_line(fmt::format("Delete it: torvane-launcher unshare-log {}", code), stdout);
    return {};
}

base::Result<void> run_unshare_log(const CliCommand::UnshareLog& command, const Invocation&) {
    const std::string_view shared = command.shared;
    const auto colon = shared.find(':');
    if (colon == std::string_view::npos) return base::fail("Give the \"<id>:<token>\" share-log printed.");
    const game_log::SharedLog log{"", std::string(shared.substr(0, colon)), std::string(shared.substr(colon + 1))};
    TORVANE_TRY(game_log::delete_shared_log(log));
    print_line(fmt::format("Deleted the shared log {}.", log.id), stdout);
    return {};
}

}  // namespace cli
