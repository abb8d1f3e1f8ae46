// `server`: the plain dedicated server, run in this console until it stops.
#pragma once

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_server(const CliCommand::Server& command, const Invocation& call);

}  // namespace cli
