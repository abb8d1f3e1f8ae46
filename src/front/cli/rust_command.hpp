// The `rust` command's handler: the launcher's own Rust toolchain.
#pragma once

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_rust(const CliCommand::Rust& command, const Invocation& call);

}  // namespace cli
