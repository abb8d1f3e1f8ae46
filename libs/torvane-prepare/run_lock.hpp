// The run lock: one preparation at a time per folder, between processes and
// within one. It is an exclusive flock over ".torvane-prepare.lock" held
// through the open file, so two handles in one process exclude each other
// too; the file is never truncated or deleted, only locked.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/error.hpp"
#include "platform/locks.hpp"
#include "torvane-prepare/artifacts.hpp"

namespace torvane_prepare {

inline constexpr std::string_view run_lock_name = ".torvane-prepare.lock";

// Makes the folder, then takes its lock, waiting as long as another holder
// keeps it (after one "Waiting for another torvane-prepare to finish with
// {folder}" line). Failures: "{folder}: {error}" (making it), "{lock file}:
// {error}" (opening or locking). Closing the file releases the lock.
base::Result<platform::LockFile> lock_folder(const std::filesystem::path& folder, const Log& log);

}  // namespace torvane_prepare
