// `servers`: the hosted servers (list, create, set-up, run, forget).
#pragma once

#include <vector>

#include "cli/entry.hpp"
#include "json/value.hpp"
#include "servers/hosting.hpp"

namespace cli {

base::Result<void> run_servers(const CliCommand::Servers& command, const Invocation& call);

// One {name, dir, phase} object per listed server.
json::Value hosted_server_list_json(const std::vector<servers::ListedServer>& listed);

}  // namespace cli
