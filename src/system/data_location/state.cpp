/*
 * Remembers where the player's data lives and holds a shared lock that keeps the data from being
 * moved meanwhile. check() resolves the roots, takes the lock and records what went wrong;
 * reload() does it again after the location changed, and use_default() sets the location file
 * aside. Later work asks require_lock(), which fails only after a refusal. The cached roots, the
 * lock and the problem text each have their own mutex, and no method here takes one while holding
 * another.
 */
#include "data_location/data_location.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/locks.hpp"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace data_location {
namespace fs = std::filesystem;
namespace {

using Answer = base::Result<std::optional<Roots>>;

}  // namespace

State::Source State::Source::of(Overrides overrides) { return {std::move(overrides), location_file_path()}; }

State::State() : State(Source::of(read_overrides())) {}

State::State(Source source) : source_(std::move(source)) {}

// An unused source is a success with no roots, which callers can tell apart from a location that
// could not be read.
Answer State::resolve_roots() const {
    if (!source_.used()) return std::optional<Roots>{};
    TORVANE_TRY(source_.file);
    return read_location(*source_.file);
}

// With an unused source there is nothing to lock: the empty success still reaches hold() and
// counts as Held, so require_lock() passes.
base::Result<std::optional<platform::LockFile>> State::lock_data_location() const {
    if (!source_.used()) return std::optional<platform::LockFile>{};
    TORVANE_TRY(source_.file);
    auto lock = open_migration_lock(*source_.file, platform::LockMode::Shared);
    TORVANE_TRY(lock);
    return std::optional<platform::LockFile>(std::move(*lock));
}

void State::hold(std::optional<platform::LockFile> lock) {
    std::lock_guard guard(lock_mutex);
    held_lock = std::move(lock);
    lock_state = LockState::Held;
}

// A lock held from before still counts: while it is held no move can start.
void State::refuse_lock() {
    std::lock_guard guard(lock_mutex);
    if (!held_lock) lock_state = LockState::Refused;
}

Answer State::roots() const {
    // Comes before the cache, so once check() or reload() has failed, callers get "no roots"
    // rather than the same error again.
    if (location_disabled.load()) return std::optional<Roots>{};
    std::lock_guard guard(cache_mutex);
    // An error is cached like any other answer; only reload() makes the location be read again.
    if (!cache) cache = resolve_roots();
    return *cache;
}

base::Result<platform::LockFile> open_migration_lock(const fs::path& location, platform::LockMode mode) {
    auto path = resolve_location_path(location);
    TORVANE_TRY(path);
    const auto folder = path->parent_path();
    // The lock file sits beside the location file, so both a folder and a file name are needed
    // before anything is created.
    if (folder.empty() || !path->has_filename()) return base::fail("Bootstrap needs a parent folder");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    const auto lock_path = folder / lock_file_name;
    TORVANE_TRY_ASSIGN(auto opened, platform::open_lock_file(lock_path));
    // The descriptor gets its owner before the lock is tried, so the error return below does not
    // leave it ownerless.
    platform::LockFile file(opened.release());
    if (auto locked = platform::lock_fd(file.fd(), mode); !locked)
        return base::fail(base::Error(
            fmt::format("Cannot lock {}: {}; close other launchers and stop games/builds before retrying",
                        base::display(lock_path), locked.error().message()),
            locked.error().os_code()));
    return file;
}

// Both steps run even if the first fails, so the text may hold two lines, one for the folder and
// one for the lock.
std::optional<std::string> State::check() {
    std::vector<std::string> problems;
    if (auto roots = this->roots(); !roots) {
        location_disabled.store(true);
        problems.push_back(fmt::format("Cannot open the data folder: {}", roots.error().message()));
    }
    if (auto lock = lock_data_location(); lock) {
        hold(std::move(*lock));
    } else {
        refuse_lock();
        problems.push_back(lock.error().message());
    }
    std::optional<std::string> text;
    if (!problems.empty()) text = fmt::format("{}", fmt::join(problems, "\n"));
    // Also clears an older problem when this check found none.
    set_problem(text);
    return text;
}

std::optional<std::string> State::problem() const {
    std::lock_guard guard(problem_mutex);
    return problem_;
}

void State::set_problem(std::optional<std::string> text) {
    std::lock_guard guard(problem_mutex);
    problem_ = std::move(text);
}

base::Result<void> State::reload() {
    // Must come first: with the flag still set, roots() would answer without reading anything. The
    // cache is emptied for the same reason.
    location_disabled.store(false);
    {
        std::lock_guard guard(cache_mutex);
        cache.reset();
    }
    // Unlike check(), this stops at the first failure; a lock held from before is left as it was.
    if (auto roots = this->roots(); !roots) {
        location_disabled.store(true);
        set_problem(roots.error().message());
        return base::fail(roots.error());
    }
    auto lock = lock_data_location();
    if (!lock) {
        refuse_lock();
        set_problem(lock.error().message());
        return base::fail(lock.error());
    }
    hold(std::move(*lock));
    set_problem(std::nullopt);
    return {};
}

base::Result<void> State::use_default() {
    const auto& path = source_.file;
    TORVANE_TRY(path);
    auto info = platform::entry_info(*path);
    if (info && info->kind != platform::EntryKind::Missing) {
        const auto old = path->parent_path() / old_file_name;
        std::error_code ec;
        // Only one set-aside copy is kept. Removing a file that does not exist is no error, so the
        // first use passes here too.
        fs::remove(old, ec);
        if (ec) return base::fail(base::file_error(old, ec.value()));
        fs::rename(*path, old, ec);
        if (ec) return base::fail(base::file_error(*path, ec.value()));
    }
    // Memory changes only after the rename worked; an earlier return leaves the roots in use as
    // they were.
    location_disabled.store(true);
    {
        std::lock_guard guard(cache_mutex);
        cache = Answer(std::optional<Roots>{});
    }
    set_problem(std::nullopt);
    return {};
}

void State::release_lock() const {
    std::lock_guard guard(lock_mutex);
    held_lock.reset();
    // Unasked, not Refused, so require_lock() still passes after a release.
    lock_state = LockState::Unasked;
}

base::Result<void> State::require_lock() const {
    {
        std::lock_guard guard(lock_mutex);
        if (lock_state != LockState::Refused) return {};
    }
    // The problem text names the refused lock; it is what the player was shown.
    auto text = problem();
    return base::fail(text ? *text : std::string("Cannot lock the data location"));
}

}  // namespace data_location
