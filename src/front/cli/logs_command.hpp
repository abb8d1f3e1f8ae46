// `logs`: the end of the game's log, or its newest crash report.
#pragma once

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_logs(const CliCommand::Logs& command, const Invocation& call);

}  // namespace cli
