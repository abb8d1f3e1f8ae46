// Short-lived files that hand a game its Minecraft session: written owner-only
// into a private `sessions` folder, listed, and deleted about two minutes later.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "account/accounts.hpp"
#include "base/error.hpp"

namespace account {

inline constexpr std::chrono::seconds session_file_lifetime{120};
// The folder of game sessions inside the game data root.
inline constexpr std::string_view sessions_folder_name = "sessions";
inline constexpr std::chrono::seconds janitor_period{5};

// The clock of the sweep and the janitor, replaceable in tests.
struct SessionClock {
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
};

// "session-" + 24 lower-case hexadecimal digits + ".json".
bool is_session_file_name(std::string_view name);
// The file's compact JSON: name, uuid, access_token, user_type "msa", xuid.
std::string session_json(const Account& account, const Secrets& secrets);

// Creates the folder (0700) when missing, deletes session files older than
// two minutes from it, and writes a new one exclusively (0600, never through
// a link). Gives its path; not listed.
base::Result<std::filesystem::path> create_session_file(const std::filesystem::path& folder, const Account& account,
                                                            const Secrets& secrets, const SessionClock& clock = {});
// How a write that finds the list empty starts the janitor; none: on a
// thread of its own ("Session files"), never joined.
using JanitorStart = std::function<void()>;
// The same, and the file is listed for the janitor and `remove_session_files`.
base::Result<std::filesystem::path> write_session_file(const std::filesystem::path& folder, const Account& account,
                                                           const Secrets& secrets, const JanitorStart& start = {});
// Deletes this launcher's session files older than two minutes from `folder`;
// nothing else there is touched. Files of `account session` are not listed,
// so each command run ends with this sweep.
void sweep_session_folder(const std::filesystem::path& folder, const SessionClock& clock = {});
// Deletes every listed file; the list is then empty.
void remove_session_files();
// Keeps the listed files changed at most `max_age` ago (exactly `max_age` is
// still young enough); the others, those dated in the future and those gone
// are deleted and dropped. The entries are read without following links.
void keep_recent_session_files(std::vector<std::filesystem::path>& paths, std::chrono::seconds max_age,
                               const SessionClock& clock = {});
// One round of the janitor over the list: drops and deletes the files that are
// older than two minutes, dated in the future or gone. Whether any remain.
bool sweep_listed_session_files(const SessionClock& clock = {});
// The janitor: `janitor_period` slept through `sleep`, then one round, until
// the round that empties the list.
using Sleep = std::function<void(std::chrono::seconds)>;
void run_session_janitor(const SessionClock& clock = {}, const Sleep& sleep = {});

}  // namespace account
