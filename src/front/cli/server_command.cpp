/*
 * Turns the parsed `server` options into a dedicated server description, then runs it; an error
 * while preparing it is returned and the run is never reached.
 */
#include "cli/server_command.hpp"

#include "servers/hosting.hpp"

namespace cli {

base::Result<void> run_server(const CliCommand::Server& command, const Invocation& call) {
    TORVANE_TRY_ASSIGN(auto server, servers::dedicated_server(call.folders, {.version = command.version,
                                                                            .dir = command.dir,
                                                                            .accept_eula = command.accept_eula}));
    return servers::run_dedicated_server(call.folders.launcher_home(), std::move(server));
}

}  // namespace cli
