// `modpack`: imported ports and registry packs installed as profiles.
#pragma once

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_modpack(const CliCommand::Modpack& command, const Invocation& call);

}  // namespace cli
