#pragma once
// The `mods` group: the steps every subcommand shares (the instance, its
// folder, the revocation sweep), then the subcommand.

#include "base/error.hpp"
#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_mods_command(const CliCommand::Mods& command, const Invocation& call);

}  // namespace cli
