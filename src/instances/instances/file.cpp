#include "instances/file.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "platform/path_steps.hpp"

namespace instances {
namespace {

namespace fs = std::filesystem;

struct Read {
    Records records;
    bool broken = false;  // something is there that a save would lose
};

Read read_file(const fs::path& launcher_home) {
    auto bytes = platform::read_bytes(launcher_home / file_name);
    if (!bytes) return {{}, !bytes.error().not_found()};
    auto store = json::decode_bytes<Store>(*bytes);
    if (!store) return {{}, true};
    return {std::move(store->instances), false};
}

// Renames the broken file to the first free "instances.json.broken[-n]";
// link() claims the name, so an entry already there is never replaced.
void keep_aside(const fs::path& launcher_home) {
    const fs::path file = launcher_home / file_name;
    for (int n = 1; n < 1000; ++n) {
        std::string name = n == 1 ? std::string(broken_name) : fmt::format("{}-{}", broken_name, n);
        fs::path aside = launcher_home / name;
        auto linked = platform::hard_link(file, aside);
        if (linked) {
            (void)platform::remove_file(file);
            std::fputs(fmt::format("Torvane: instances.json could not be read; it is kept as {}\n",
                                   base::display(aside))
                           .c_str(),
                       stderr);
            return;
        }
        if (linked.error().os_code() != EEXIST) break;
    }
    // No hard links here (or no free name): a rename that refuses to replace.
    for (int n = 1; n < 1000; ++n) {
        std::string name = n == 1 ? std::string(broken_name) : fmt::format("{}-{}", broken_name, n);
        fs::path aside = launcher_home / name;
        auto renamed = platform::rename_no_replace(file, aside);
        if (renamed) {
            std::fputs(fmt::format("Torvane: instances.json could not be read; it is kept as {}\n",
                                   base::display(aside))
                           .c_str(),
                       stderr);
            return;
        }
        if (renamed.error().os_code() != EEXIST) return;
    }
}

base::Result<void> make_home(const fs::path& launcher_home) {
    std::error_code ec;
    fs::create_directories(launcher_home, ec);
    if (ec) return base::fail(base::file_error(launcher_home, ec.value()));
    return {};
}

base::Result<void> write_file(const Records& records, const fs::path& launcher_home) {
    TORVANE_TRY(make_home(launcher_home));
    Store store{records};
    TORVANE_TRY_ASSIGN(auto text, store_to_json(store));
    auto written = platform::write_atomically(launcher_home / file_name, text);
    if (!written) {
        const auto& e = written.error();
        return base::fail(e.os_code() ? fmt::format("{}: {}", file_name, base::system_text(e.os_code()))
                                          : fmt::format("{}: {}", file_name, e.message()),
                              e.os_code());
    }
    return {};
}

}  // namespace

Records read_instances_file(const fs::path& launcher_home) { return read_file(launcher_home).records; }

base::Result<void> save_instances_file(const Records& records, const fs::path& launcher_home) {
    return write_file(records, launcher_home);
}

base::Result<StoreLock> lock_instances_file(const fs::path& launcher_home, const LockWait& wait) {
    TORVANE_TRY(make_home(launcher_home));
    const auto path = launcher_home / lock_name;
    const auto refused = [&](const base::Error& error) {
        return base::fail(fmt::format("{}: {}", base::display(path), error.message()));
    };
    auto opened = platform::open_lock_file(path);
    if (!opened) return refused(opened.error());
    platform::LockFile file(opened->release());
    const auto deadline = std::chrono::steady_clock::now() + wait.limit;
    // Another launcher already waiting goes first: join it rather than retake the lock at once.
    std::optional<platform::WaitMark> waiting;
    if (platform::others_wait(file.fd())) {
        waiting.emplace(file.fd());
        std::this_thread::sleep_for(wait.step);
    }
    for (;;) {
        auto locked = platform::lock_fd(file.fd(), platform::LockMode::Exclusive);
        if (locked) {
            waiting.reset();
            StoreLock lock;
            lock.home_ = launcher_home;
            lock.file_ = std::make_shared<platform::LockFile>(std::move(file));
            return lock;
        }
        if (!platform::lock_would_block(locked.error())) return refused(locked.error());
        if (!waiting) waiting.emplace(file.fd());
        if (std::chrono::steady_clock::now() >= deadline)
            return base::fail("Another launcher is changing instances.json: try again in a moment.");
        std::this_thread::sleep_for(wait.step);
    }
}

Records StoreLock::read() const { return read_file(home_).records; }

base::Result<void> StoreLock::save(const Records& records) const {
    if (read_file(home_).broken) keep_aside(home_);
    return write_file(records, home_);
}

base::Result<void> update_instances_file(const fs::path& launcher_home,
                                             const std::function<base::Result<bool>(Records&)>& change,
                                             const LockWait& wait) {
    TORVANE_TRY_ASSIGN(auto lock, lock_instances_file(launcher_home, wait));
    Read read = read_file(launcher_home);
    TORVANE_TRY_ASSIGN(bool changed, change(read.records));
    if (!changed) return {};
    if (read.broken) keep_aside(launcher_home);
    return write_file(read.records, launcher_home);
}

}  // namespace instances
