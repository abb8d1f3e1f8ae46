// `update`: a newer game release and a newer launcher, installed or reported.
#pragma once

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_update(const CliCommand::Update& command, const Invocation& call);

}  // namespace cli
