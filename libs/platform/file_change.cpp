#include "platform/file_change.hpp"

#include <algorithm>
#include <cerrno>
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

base::Result<ChangeLock> lock_for_change(const fs::path& file, std::optional<std::chrono::milliseconds> wait) {
    const auto path = change_lock_path(file);
    if (!wait) return NamedLock::take(path, true);
    const auto deadline = std::chrono::steady_clock::now() + *wait;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        auto lock = NamedLock::take(path, false);
        if (lock) return lock;
        if (!lock_would_block(lock.error())) return lock;
        if (std::chrono::steady_clock::now() >= deadline) return base::fail(busy(file));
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
    std::optional<std::string> current;
    if (auto bytes = read_bytes(file, options.read_limit)) current = std::move(*bytes);
    else if (!bytes.error().not_found()) return base::fail(bytes.error());
    TORVANE_TRY_ASSIGN(auto changed, change(current));
    if (!changed) return {};
    return write_atomically(file, *changed, options.write);
}

}  // namespace platform
