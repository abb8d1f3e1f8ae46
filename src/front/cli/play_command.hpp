// `play`: starts an instance's game in the foreground and waits for its end.
#pragma once

#include "base/error.hpp"
#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_play(const CliCommand::Play& command, const Invocation& call);

}  // namespace cli
