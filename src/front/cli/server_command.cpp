#include "cli/server_command.hpp"

#include "game_builds/game_commands.hpp"
#include "game_builds/installed_builds.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "servers/servers.hpp"
#include "settings/settings.hpp"

namespace cli {
namespace fs = std::filesystem;

base::Result<void> run_server(const CliCommand::Server& command, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto tag, game_builds::resolve_game_version(call.folders, command.version));
    const fs::path home = call.folders.launcher_home();
    const fs::path folder = servers::server_root_dir(home, command.dir, settings::load_settings(call.folders).server_dir);
    TORVANE_TRY_ASSIGN(auto child,
                       game_builds::dedicated_server_command(call.folders, tag, folder, command.accept_eula));
    return runtime_slot::run_to_exit(home, std::move(child));
}

}  // namespace cli
