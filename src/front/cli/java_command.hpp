// The `java` command's handler.
#pragma once

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_java(const CliCommand::Java& command, const Invocation& call);

}  // namespace cli
