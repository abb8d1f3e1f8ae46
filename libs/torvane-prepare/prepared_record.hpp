// Whether a game version already has usable vanilla files, and the record
// that says what they are: prepared.json (where the version file and the
// server side came from, both sides' jars and libraries) and the inventory
// reports of both jars. A version with none takes over the artifact folder
// of a sibling version pinned to the same Minecraft release.
#pragma once

#include <filesystem>
#include <optional>

#include "base/error.hpp"
#include "torvane-prepare/artifacts.hpp"
#include "torvane-prepare/research_lock.hpp"

namespace torvane_prepare {

// The inventories of both jars written to reports/, then prepared.json,
// with paths shown relative to `base`.
base::Result<void> write_artifact_reports(const std::filesystem::path& base, const ResearchLock& lock,
                                              const Artifacts& artifacts, const Log& log);

// The prepared-folder check and the client libraries' check of `folder`
// as the lock's artifact folder.
base::Result<Artifacts> check_artifacts(const ResearchLock& lock, const std::filesystem::path& folder);

// The version's own artifacts when they pass (the record rewritten when a
// report is missing), else a sibling's taken over, else none.
base::Result<std::optional<Artifacts>> import_artifacts(const std::filesystem::path& root, const Log& log);

// Whether `import_artifacts` found usable artifacts.
base::Result<bool> artifacts_available(const std::filesystem::path& root, const Log& log);

}  // namespace torvane_prepare
