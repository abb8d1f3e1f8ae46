/*
 * Takes a folder's lock in two attempts: one that returns at once, and, only if another holder has
 * it, a log line followed by a wait with no time limit.
 */
#include "torvane-prepare/run_lock.hpp"

#include <fmt/format.h>

#include "platform/path_steps.hpp"
#include "torvane-prepare/files.hpp"

namespace torvane_prepare {
namespace {

// An error with an OS code is rebuilt to name the lock file; one without a code passes through as
// it is.
base::Error lock_failure(const std::filesystem::path& file, const base::Error& error) {
    return error.os_code() ? base::file_error(file, error.os_code()) : error;
}

}  // namespace

base::Result<platform::LockFile> lock_folder(const std::filesystem::path& folder, const Log& log) {
    TORVANE_TRY(mkdir(folder));
    const auto file = folder / run_lock_name;
    TORVANE_TRY_ASSIGN(auto opened, platform::open_file(file, platform::Access::Write, {.create = 0644}));
    // The LockFile takes over the descriptor before any locking, so the failure returns below need
    // no closing of their own.
    platform::LockFile lock(opened.release());
    auto taken = platform::lock_fd(lock.fd(), platform::LockMode::Exclusive);
    if (taken) return lock;
    if (!platform::lock_would_block(taken.error())) return base::fail(lock_failure(file, taken.error()));
    if (log) log(fmt::format("Waiting for another torvane-prepare to finish with {}", base::display(folder)));
    if (auto waited = platform::wait_for_lock_fd(lock.fd(), platform::LockMode::Exclusive); !waited)
        return base::fail(lock_failure(file, waited.error()));
    return lock;
}

}  // namespace torvane_prepare
