// The game-build commands: `versions`, `install`, `remove`, `import-build` and `notes`.
#pragma once

#include <memory>

#include "build_service/build_service.hpp"
#include "cli/entry.hpp"
#include "game_builds/pruning.hpp"
#include "json/value.hpp"

namespace cli {

// The GitHub side of one command (the run's session, else one of its own).
struct Releases : build_service::Releases {
    explicit Releases(const Invocation& call);
};

base::Result<void> run_versions(const CliCommand::Versions& command, const Invocation& call);
base::Result<void> run_install(const CliCommand::Install& command, const Invocation& call);
base::Result<void> run_remove(const CliCommand::Remove& command, const Invocation& call);
base::Result<void> run_import_build(const CliCommand::ImportBuild& command, const Invocation& call);
base::Result<void> run_notes(const CliCommand::Notes& command, const Invocation& call);

// {tag, name, date, prerelease, available_here, installed}, in this order.
json::Value release_json(const game_builds::Release& release, bool installed);

}  // namespace cli
