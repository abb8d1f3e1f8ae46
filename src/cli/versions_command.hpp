// The game-build commands: `versions`, `install`, `remove`, `import-build` and `notes`.
#pragma once

#include "backend/releases.hpp"
#include "cli/entry.hpp"
#include "json/value.hpp"

namespace cli {

platform::Result<void> run_versions(const CliCommand::Versions& command, const Invocation& call);
platform::Result<void> run_install(const CliCommand::Install& command, const Invocation& call);
platform::Result<void> run_remove(const CliCommand::Remove& command, const Invocation& call);
platform::Result<void> run_import_build(const CliCommand::ImportBuild& command, const Invocation& call);
platform::Result<void> run_notes(const CliCommand::Notes& command, const Invocation& call);

// {tag, name, date, prerelease, available_here, installed}, in this order.
json::Value release_json(const backend::Release& release, const std::vector<std::string>& installed);

}  // namespace cli
