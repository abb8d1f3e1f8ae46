// The `multiplayer` command: the servers of an instance's Multiplayer screen.
#pragma once

#include <vector>

#include "cli/entry.hpp"
#include "json/value.hpp"
#include "server_list/server_list.hpp"

namespace cli {

json::Value server_list_entry_json(const server_list::ServerListEntry& entry);
json::Value server_list_json(const std::vector<server_list::ServerListEntry>& entries);

base::Result<void> run_multiplayer(const CliCommand::Multiplayer& command, const Invocation& call);

}  // namespace cli
