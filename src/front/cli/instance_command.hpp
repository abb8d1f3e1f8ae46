#pragma once
// The `instance` group: each subcommand calls its instance service and prints
// what it returns, as text lines or as JSON.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "cli/command.hpp"
#include "http_agent/http_agent.hpp"
#include "instance_service/instance_service.hpp"
#include "instances/instances.hpp"
#include "json/value.hpp"
#include "mojang/mojang.hpp"
#include "run_context/folders.hpp"

namespace cli {

// "{mark} {name} ({id}){version}{group}{played}\n    {home}\n"
std::string instance_lines(const instances::ListedInstance& instance, bool selected);
// The eleven members, absent values as null.
json::Value instance_json(const instances::ListedInstance& instance, bool selected);

// "{id}  {date}  {kind}": the date is the first ten bytes of the release
// time, or empty when it is shorter or would be cut inside a character.
std::string version_line(std::string_view id, std::string_view released, std::string_view kind);

// A copy whose name is taken gets the hint to pass another one with --as;
// every other error stays as it is.
std::string copy_from_error_hint(std::string_view name, const base::Error& error);

// `http` is the run's session; without one the command makes its own when it
// goes on the web.
base::Result<void> run_instance_command(const InstanceCommand& command, bool json,
                                            const run_context::Folders& folders,
                                            std::shared_ptr<http_agent::Session> http = nullptr);
// export, launch, shortcut, import, others and copy-from.
base::Result<void> run_instance_port_command(const InstanceCommand& command, bool json,
                                                 instance_service::Instances& service);

}  // namespace cli
