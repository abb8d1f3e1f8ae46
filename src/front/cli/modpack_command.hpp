// `modpack`: imported ports and registry packs installed as profiles.
#pragma once

#include "cli/entry.hpp"
#include "ports/folders.hpp"

namespace cli {

// The port's lines, or its JSON object.
void print_port(bool json, const ports::Port& port);
base::Result<void> run_modpack(const CliCommand::Modpack& command, const Invocation& call);

}  // namespace cli
