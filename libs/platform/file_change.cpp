/*
 * Threads of this process line up in memory before one of them tries the lock file, and a
 * ChangeLock then holds both the place in line and the file lock. change_file keeps that lock
 * alive across the read, the change and the write. wait_for_turn and Turn::leave share one set of
 * queues under one mutex: the first joins a line, the second steps out and wakes the waiters.
 */
#include "platform/file_change.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "platform/locks.hpp"

namespace platform {
namespace fs = std::filesystem;
namespace {

base::Error busy(const fs::path& file) {
    return base::Error(base::ErrorKind::LockBusy,
                       fmt::format("{} is being changed by another launcher; try again", base::display(file)),
                       change_busy_code);
}

}  // namespace

fs::path change_lock_path(const fs::path& file) {
    auto lock = file;
    lock += ".lock";
    return lock;
}

namespace {

// This process's waiters for each lock file, the one holding it first.
struct Queues {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, std::list<std::uint64_t>> lines;
    // Raised before use, so ids start at 1 and 0 is free to mean a Turn without a place.
    std::uint64_t last_id = 0;
};

// Never destroyed: a job thread still releasing its lock while the program
// exits must not find the queues gone.
Queues& queues() {
    static Queues* q = new Queues;
    return *q;
}

// Joins the line for `key` and waits until first in it; none when the
// deadline passes first (the place is given up).
std::optional<ChangeLock::Turn> wait_for_turn(const std::string& key,
                                              std::optional<std::chrono::steady_clock::time_point> deadline) {
    auto& q = queues();
    std::unique_lock guard(q.mutex);
    const auto id = ++q.last_id;
    // The reference outlasts the wait: map nodes do not move, and this id keeps the line from
    // being emptied and erased.
    auto& line = q.lines[key];
    line.push_back(id);
    const auto first = [&] { return line.front() == id; };
    if (!deadline) q.changed.wait(guard, first);
    else if (!q.changed.wait_until(guard, *deadline, first)) {
        // A waiter that gives up is not first, so the front stays as it was and nobody needs
        // waking.
        line.remove(id);
        if (line.empty()) q.lines.erase(key);
        return std::nullopt;
    }
    return ChangeLock::Turn(key, id);
}

}  // namespace

ChangeLock::Turn& ChangeLock::Turn::operator=(Turn&& other) noexcept {
    if (this != &other) {
        // Without this the old id would stay in its line and block those behind it.
        leave();
        key_ = std::move(other.key_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ChangeLock::Turn::leave() {
    if (id_ == 0) return;
    auto& q = queues();
    {
        std::lock_guard guard(q.mutex);
        auto found = q.lines.find(key_);
        if (found != q.lines.end()) {
            found->second.remove(id_);
            if (found->second.empty()) q.lines.erase(found);
        }
    }
    id_ = 0;
    // One condition serves all lines, so waking a single thread could pick one that must still
    // wait while the next in line sleeps on.
    q.changed.notify_all();
}

base::Result<ChangeLock> lock_for_change(const fs::path& file, std::optional<std::chrono::milliseconds> wait) {
    const auto path = change_lock_path(file);
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Fixed once for both waits: of 10000 ms, 4000 spent in line leave 6000 for polling.
    if (wait) deadline = std::chrono::steady_clock::now() + *wait;
    auto turn = wait_for_turn(path.string(), deadline);
    if (!turn) return base::fail(busy(file));
    if (!deadline) {
        TORVANE_TRY_ASSIGN(auto held, NamedLock::take(path, true));
        return ChangeLock(std::move(*turn), std::move(held));
    }
    // Only other processes can hold it now; they are polled for.
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        auto lock = NamedLock::take(path, false);
        if (lock) return ChangeLock(std::move(*turn), std::move(*lock));
        if (!lock_would_block(lock.error())) return base::fail(lock.error());
        // Checked after a try, so even a wait of zero gets one attempt.
        if (std::chrono::steady_clock::now() >= *deadline) return base::fail(busy(file));
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

base::Result<void> change_file(const fs::path& file, const Change& change, const ChangeOptions& options) {
    const auto folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    TORVANE_TRY_ASSIGN(const auto lock, lock_for_change(file, options.wait));
    // Stays empty for a missing file, while a file of no bytes gives an empty string, so the
    // change can tell them apart.
    std::optional<std::string> current;
    if (auto bytes = read_bytes(file, options.read_limit)) current = std::move(*bytes);
    else if (!bytes.error().not_found()) return base::fail(bytes.error());
    TORVANE_TRY_ASSIGN(auto changed, change(current));
    if (!changed) return {};
    return write_atomically(file, *changed, options.write);
}

}  // namespace platform
