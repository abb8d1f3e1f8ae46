#pragma once
// `data`: the player's data-collection choices, what waits to be sent, sending
// it and deleting what was sent, through the telemetry service.

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_data_command(const CliCommand::Data& command, const Invocation& call);

}  // namespace cli
