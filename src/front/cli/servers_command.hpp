// `servers`: the hosted servers (list, create, set-up, run, forget).
#pragma once

#include <vector>

#include "cli/entry.hpp"
#include "json/value.hpp"
#include "servers/servers.hpp"

namespace cli {

base::Result<void> run_servers(const CliCommand::Servers& command, const Invocation& call);

// One {name, dir, phase} object per entry; each server's panel is asked in turn.
json::Value hosted_server_list_json(const std::vector<servers::Entry>& entries);

}  // namespace cli
