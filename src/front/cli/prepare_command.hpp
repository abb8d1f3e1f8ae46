// `prepare`: a version's resources prepared from the player's own Minecraft
// (or Mojang's download): the finding on standard error, the sounds and the
// preparation itself on standard output.
#pragma once

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_prepare(const CliCommand::Prepare& command, const Invocation& call);

}  // namespace cli
