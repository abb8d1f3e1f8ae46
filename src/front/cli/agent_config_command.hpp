#pragma once
// `agent-config` and `no-ai`: connecting an AI agent, and the switch that
// turns every AI feature off.

#include "cli/command.hpp"
#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_agent_config(const CliCommand::AgentConfig& command, const Invocation& call);
base::Result<void> run_no_ai(const CliCommand::NoAi& command, const Invocation& call);

}  // namespace cli
