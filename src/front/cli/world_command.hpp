// The `worlds`, `packs` and `screenshots` commands' handlers.
#pragma once

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_worlds(const CliCommand::Worlds& command, const Invocation& call);
base::Result<void> run_packs(const CliCommand::Packs& command, const Invocation& call);
base::Result<void> run_screenshots(const CliCommand::Screenshots& command, const Invocation& call);

}  // namespace cli
