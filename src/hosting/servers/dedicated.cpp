/*
 * Prepares and runs the plain dedicated server. dedicated_server settles the build and the folder
 * and makes the command without starting it; run_dedicated_server takes that result over and runs
 * its command to the end.
 */
#include "game_builds/game_commands.hpp"
#include "game_builds/installed_builds.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "servers/hosting.hpp"
#include "settings/settings.hpp"

namespace servers {

base::Result<DedicatedServer> dedicated_server(const run_context::Folders& folders,
                                               const DedicatedServerRequest& request) {
    TORVANE_TRY_ASSIGN(auto tag, game_builds::resolve_game_version(folders, request.version));
    auto folder = server_root_dir(folders.launcher_home(), request.dir, settings::load_settings(folders).server_dir);
    TORVANE_TRY_ASSIGN(auto command,
                       game_builds::dedicated_server_command(folders, tag, folder, request.accept_eula));
    // Moved only here, because building the command above still needed both the tag and the
    // folder.
    return DedicatedServer{std::move(tag), std::move(folder), std::move(command)};
}

base::Result<void> run_dedicated_server(const std::filesystem::path& launcher_home, DedicatedServer server) {
    return runtime_slot::run_to_exit(launcher_home, std::move(server.command));
}

}  // namespace servers
