#pragma once
// The `mods` group: the steps every subcommand shares (the instance, its
// folder, the revocation sweep), then the subcommand.

#include "cli/entry.hpp"
#include "platform/error.hpp"

namespace cli {

platform::Result<void> run_mods_command(const CliCommand::Mods& command, const Invocation& call);

}  // namespace cli
