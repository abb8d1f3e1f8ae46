#pragma once
// `settings`, `game-args` and `links`: they load, change and print through
// the settings and links services.

#include "cli/entry.hpp"

namespace cli {

base::Result<void> settings_command(const CliCommand::Settings& command, const Invocation& call);
base::Result<void> game_args_command(const CliCommand::GameArgs& command, const Invocation& call);
base::Result<void> links_command(const CliCommand::Links& command, const Invocation& call);

}  // namespace cli
