// The game-build commands: `versions`, `install`, `remove`, `import-build` and `notes`.
#pragma once

#include <memory>

#include "backend/pruning.hpp"
#include "backend/releases.hpp"
#include "http_agent/http_agent.hpp"
#include "cli/entry.hpp"
#include "json/value.hpp"

namespace cli {

// The GitHub side of one command: the run's agent session (a command of its
// own when start-up handed none) and the launcher's cache.
struct Releases {
    explicit Releases(const Invocation& call);
    std::shared_ptr<http_agent::Session> session;
    http_agent::WebSettings web;
    backend::ReleaseSource source;
    backend::GamePlatform platform;
};
// Pins, the Nightly instance and warnings on standard error, for installs.
backend::BuildUpkeep upkeep_for(const backend::Folders& folders);

base::Result<void> run_versions(const CliCommand::Versions& command, const Invocation& call);
base::Result<void> run_install(const CliCommand::Install& command, const Invocation& call);
base::Result<void> run_remove(const CliCommand::Remove& command, const Invocation& call);
base::Result<void> run_import_build(const CliCommand::ImportBuild& command, const Invocation& call);
base::Result<void> run_notes(const CliCommand::Notes& command, const Invocation& call);

// {tag, name, date, prerelease, available_here, installed}, in this order.
json::Value release_json(const backend::Release& release, const std::vector<std::string>& installed);

}  // namespace cli
