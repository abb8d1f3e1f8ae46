#pragma once
// The `account` command: the saved players and offline names.

#include "cli/entry.hpp"

namespace cli {

base::Result<void> account_command(const CliCommand::Account& command, const Invocation& call);

}  // namespace cli
