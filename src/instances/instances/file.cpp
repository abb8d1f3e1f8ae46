/*
 * Keeps the instance records as one JSON file that is read and written whole, with changes
 * serialised by a lock on a separate file beside it. Each read goes through one helper that tells
 * a missing file, which simply has no records, from one that is there but does not decode. The
 * locked saves use that difference: they refuse to replace an undecodable file until a copy of it
 * is kept. A change takes the lock, reads, edits the map in memory and writes, all before the lock
 * is let go.
 */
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
#include "platform/kept_copy.hpp"
#include "platform/locks.hpp"
#include "platform/path_steps.hpp"

namespace instances {
namespace {

namespace fs = std::filesystem;

struct Read {
    Records records;
    bool broken = false;  // something is there that a save would lose
    bool kept = false;    // and a copy of it is kept, so a save may replace it
};

constexpr std::string_view lost_records =
    "the instances are listed from their folders, without their names, versions and settings";

// A missing file gives no records and is not broken, so the first save can create it. A file that
// is there but can't be read or decoded also gives no records, but is marked broken, so that an
// empty map is not taken for the real content and saved over it.
Read read_file(const fs::path& launcher_home) {
    const fs::path file = launcher_home / file_name;
    auto bytes = platform::read_bytes(file);
    if (!bytes && bytes.error().not_found()) return {};
    if (bytes)
        if (auto store = json::decode_bytes<Store>(*bytes)) return {std::move(store->instances), false, false};
    // Nothing there to keep, or a folder in its place, no file of the
    // player's: the save fails on it.
    if (!platform::holds_a_file_to_keep(file)) return {};
    // The bytes are handed over when only the decoding failed; nullopt says that the reading
    // itself failed.
    const auto copy = platform::keep_unreadable(file, bytes ? std::optional<std::string_view>(*bytes) : std::nullopt,
                                                lost_records);
    return {{}, true, copy.has_value()};
}

// A broken file is written over only once its copy is kept.
base::Result<void> refuse_unkept(const Read& read, const fs::path& launcher_home) {
    if (!read.broken || read.kept) return {};
    return base::fail(fmt::format("{} could not be read and no copy of it could be kept, so it is not written over: "
                                  "move it away and try again.",
                                  base::display(launcher_home / file_name)));
}

// A folder that already exists is no error. Taking the lock needs this as much as writing does,
// since the lock file lies in the same folder.
base::Result<void> make_home(const fs::path& launcher_home) {
    std::error_code ec;
    fs::create_directories(launcher_home, ec);
    if (ec) return base::fail(base::file_error(launcher_home, ec.value()));
    return {};
}

// The records become text before the file is touched, so a failure there leaves the old file as it
// was. A write error is worded from its system code when it has one, else from its own message,
// and the code is passed on.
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

// Does not look at what is on disk first: the check for a broken file belongs to StoreLock::save
// and update_instances_file.
base::Result<void> save_instances_file(const Records& records, const fs::path& launcher_home) {
    return write_file(records, launcher_home);
}

// Polls for the lock instead of blocking, so that the wait can end. With the default 10000 ms
// limit and 5 ms step that is at most about 2000 tries. The lock is tried before the deadline is
// looked at, so even a limit of zero gets one try.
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
            // The mark was made from this descriptor, so it is ended before the file is moved into
            // the lock.
            waiting.reset();
            StoreLock lock;
            lock.home_ = launcher_home;
            // Shared, so copies of a StoreLock hold one open file and the lock lasts until the
            // last of them is gone.
            lock.file_ = std::make_shared<platform::LockFile>(std::move(file));
            return lock;
        }
        // Only a lock held elsewhere is worth waiting for; any other error ends the wait at once.
        if (!platform::lock_would_block(locked.error())) return refused(locked.error());
        if (!waiting) waiting.emplace(file.fd());
        if (std::chrono::steady_clock::now() >= deadline)
            return base::fail("Another launcher is changing instances.json: try again in a moment.");
        std::this_thread::sleep_for(wait.step);
    }
}

Records StoreLock::read() const { return read_file(home_).records; }

// Reads the file again just to learn whether it is broken; the records to write are the caller's.
base::Result<void> StoreLock::save(const Records& records) const {
    TORVANE_TRY(refuse_unkept(read_file(home_), home_));
    return write_file(records, home_);
}

base::Result<void> update_instances_file(const fs::path& launcher_home,
                                             const std::function<base::Result<bool>(Records&)>& change,
                                             const LockWait& wait) {
    // `lock` is not used again but must live to the end of the function: it covers the read, the
    // change and the write.
    TORVANE_TRY_ASSIGN(auto lock, lock_instances_file(launcher_home, wait));
    Read read = read_file(launcher_home);
    TORVANE_TRY_ASSIGN(bool changed, change(read.records));
    // Nothing changed means no write at all, so a broken file stays in place too.
    if (!changed) return {};
    TORVANE_TRY(refuse_unkept(read, launcher_home));
    return write_file(read.records, launcher_home);
}

}  // namespace instances
