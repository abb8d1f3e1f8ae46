// `play`: starts an instance's game in the foreground and waits for its end.
#pragma once

#include "backend/child_command.hpp"
#include "base/error.hpp"
#include "cli/entry.hpp"

namespace cli {

// Runs the command from the game's runtime slot to its end: success for exit
// code 0, else "Exited with {code}".
base::Result<void> run_to_exit(const std::filesystem::path& launcher_home, backend::ChildCommand command);

base::Result<void> run_play(const CliCommand::Play& command, const Invocation& call);

}  // namespace cli
