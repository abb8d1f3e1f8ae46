/*
 * Writes a game's session, access token included, to a randomly named file and sees to it that the
 * file is deleted again. Two ways of cleaning up work side by side: a process-wide list of paths,
 * swept by a janitor thread or emptied at once, and a sweep of the folder by file name and age,
 * which also finds files that were not listed. A mutex guards the list. The write that finds it
 * empty starts the janitor, and the round that leaves it empty ends the janitor.
 */
#include "account/session_files.hpp"

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "platform/digest.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/random.hpp"
#include "platform/threads.hpp"
#include "platform/walk.hpp"

namespace account {
namespace fs = std::filesystem;
namespace {

struct SessionList {
    std::mutex mutex;
    std::vector<fs::path> paths;
};

SessionList& listed() {
    // The one list of the process: the command runner empties it after each command.
    static SessionList list;
    return list;
}

// Uses the system clock because the result is compared with the modification times of files.
std::int64_t now_ns(const SessionClock& clock) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(clock.now().time_since_epoch()).count();
}

constexpr std::int64_t lifetime_ns = std::chrono::nanoseconds(session_file_lifetime).count();

// Strictly older than the lifetime: a file exactly two minutes old stays.
bool expired(std::int64_t modified_ns, std::int64_t now) { return now - modified_ns > lifetime_ns; }

}  // namespace

// A folder that is missing or cannot be read ends the loop without an error. A file dated in the
// future has a negative age and stays here, whereas keep_recent_session_files deletes it.
void sweep_session_folder(const fs::path& folder, const SessionClock& clock) {
    std::error_code ec;
    const auto now = now_ns(clock);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Only our own file names: nothing else in the folder is ever deleted.
        if (!is_session_file_name(it->path().filename().string())) continue;
        auto info = platform::entry_info(it->path());
        if (!info || info->kind != platform::EntryKind::File) continue;
        if (expired(info->modified_ns, now)) (void)platform::remove_file(it->path());
    }
}

namespace {

// Twelve bytes give the 24 digits that is_session_file_name expects; a change of this length must
// be made there too, or the sweep would skip the new files.
base::Result<std::string> random_digits() {
    std::uint8_t bytes[12];
    TORVANE_TRY(platform::random_bytes(bytes));
    return platform::digest::to_hex(bytes);
}

}  // namespace

bool is_session_file_name(std::string_view name) {
    // 37 is 8 for "session-", 24 digits and 5 for ".json".
    if (name.size() != 37 || !name.starts_with("session-") || !name.ends_with(".json")) return false;
    for (char c : name.substr(8, 24))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string session_json(const Account& account, const Secrets& secrets) {
    json::Value value = json::Object{{"name", account.name},
                                     {"uuid", account.uuid},
                                     {"access_token", secrets.minecraft_token},
                                     {"user_type", "msa"},
                                     {"xuid", secrets.xuid ? json::Value(*secrets.xuid) : json::Value()}};
    return json::to_string(value);
}

base::Result<fs::path> create_session_file(const fs::path& folder, const Account& account, const Secrets& secrets,
                                               const SessionClock& clock) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder.parent_path(), ec);
        // Another process may create the folder after the check above, so EEXIST counts as
        // success. An error in creating the parents is not looked at, because it shows up here.
        if (auto made = platform::make_folder(folder, 0700); !made && made.error().os_code() != EEXIST)
            return base::fail(made.error());
    }
    sweep_session_folder(folder, clock);
    TORVANE_TRY_ASSIGN(auto digits, random_digits());
    const auto path = folder / fmt::format("session-{}.json", digits);
    TORVANE_TRY_ASSIGN(const platform::FileDescriptor file, platform::create_new_file(path, 0600));
    TORVANE_TRY(platform::write_all(file.get(), session_json(account, secrets), path));
    return path;
}

base::Result<fs::path> write_session_file(const fs::path& folder, const Account& account, const Secrets& secrets,
                                              const JanitorStart& start) {
    TORVANE_TRY_ASSIGN(auto path, create_session_file(folder, account, secrets));
    auto& list = listed();
    // Held from the emptiness check to the push, so two writers cannot both find the list empty,
    // and a janitor's round waits until the path is listed. A start function must not use the list
    // itself on this thread: the mutex is not recursive.
    std::lock_guard guard(list.mutex);
    if (list.paths.empty()) {
        if (start) {
            start();
        } else {
            // Never joined: it ends by itself in the round that empties the list.
            try {
                platform::start_thread("Session files", [] { run_session_janitor(); }).detach();
            } catch (const std::system_error&) {
            }
        }
    }
    list.paths.push_back(path);
    return path;
}

void keep_recent_session_files(std::vector<fs::path>& paths, std::chrono::seconds max_age,
                               const SessionClock& clock) {
    // One reading of the clock serves the whole list. With a limit of 120 s, a file aged 120 s
    // stays and one aged 121 s goes.
    const auto now = now_ns(clock);
    const auto max_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(max_age).count();
    std::erase_if(paths, [&](const fs::path& path) {
        auto info = platform::entry_info(path);
        const bool keep = info && info->kind != platform::EntryKind::Missing && info->modified_ns <= now &&
                          now - info->modified_ns <= max_ns;
        // Deletion failures are ignored: the entry goes all the same.
        if (!keep) (void)platform::remove_file(path);
        return !keep;
    });
}

bool sweep_listed_session_files(const SessionClock& clock) {
    auto& list = listed();
    std::lock_guard guard(list.mutex);
    keep_recent_session_files(list.paths, session_file_lifetime, clock);
    return !list.paths.empty();
}

// Sleeping comes first, so a file outlives its limit by up to about one period: listed 2 s after a
// round, it is seen at 3, 8 and so on to 118 s, and goes at 123 s.
void run_session_janitor(const SessionClock& clock, const Sleep& sleep) {
    for (;;) {
        if (sleep)
            sleep(janitor_period);
        else
            std::this_thread::sleep_for(janitor_period);
        if (!sweep_listed_session_files(clock)) return;
    }
}

void remove_session_files() {
    std::vector<fs::path> paths;
    {
        auto& list = listed();
        std::lock_guard guard(list.mutex);
        // The swap empties the list under the mutex, and the slower deletions then run without
        // blocking writers or the janitor.
        paths.swap(list.paths);
    }
    for (const auto& path : paths) (void)platform::remove_file(path);
}

}  // namespace account
