// `modpack`: imported ports and registry packs installed as profiles.
#pragma once

#include "cli/entry.hpp"
#include "json/value.hpp"
#include "ports/folders.hpp"

namespace cli {

// A port's object, as the modpack commands print it under --json.
json::Object port_json(const ports::Port& port);
// The port's lines, or its JSON object.
void print_port(bool json, const ports::Port& port);
base::Result<void> run_modpack(const CliCommand::Modpack& command, const Invocation& call);

}  // namespace cli
