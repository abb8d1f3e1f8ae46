#pragma once
// The `instance` group: each subcommand calls its service in the instances
// module and prints the instance it returns, as two text lines or as JSON.

#include <string>

#include "backend/folders.hpp"
#include "cli/command.hpp"
#include "instances/instances.hpp"
#include "json/value.hpp"
#include "platform/error.hpp"

namespace cli {

// "{mark} {name} ({id}){version}{group}{played}\n    {home}\n"
std::string instance_lines(const instances::ListedInstance& instance, bool selected);
// The eleven members, absent values as null.
json::Value instance_json(const instances::ListedInstance& instance, bool selected);

platform::Result<void> run_instance_command(const InstanceCommand& command, bool json,
                                            const backend::Folders& folders);

}  // namespace cli
