// The player's hosted servers (`servers.json`) and what the dedicated server
// program answers with `--json`.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "platform/locks.hpp"
#include "json/record.hpp"
#include "json/value.hpp"
#include "platform/process.hpp"

namespace servers {

// One dedicated server of the player's list.
struct Entry {
    std::string name;
    std::filesystem::path dir;
    std::optional<std::string> host;
    bool operator==(const Entry&) const = default;
};

// One backup as the server program lists it.
struct Backup {
    std::string name;
    std::uint64_t bytes = 0;
    std::optional<std::uint64_t> modified;
    bool operator==(const Backup&) const = default;
};

// The server program's answer to a change of settings.
struct Applied {
    std::vector<std::string> applied;
    // Settings that take effect after a restart.
    std::vector<std::string> restart;
    bool running = false;
    bool operator==(const Applied&) const = default;
};

json::Decoded<std::vector<Entry>> parse_server_entries_json(std::string_view bytes);
// `output`: the server program's standard output, trimmed.
json::Decoded<std::vector<Backup>> parse_backups_json(std::string_view output);
json::Decoded<Applied> parse_applied_json(std::string_view output);

// ---- the list (servers.json in the launcher data folder) ----

std::filesystem::path servers_file(const std::filesystem::path& launcher_home);
// The entries with a host, and those whose folder exists; a file that is
// missing, unreadable or does not read as a list counts as no servers.
std::vector<Entry> load_servers(const std::filesystem::path& launcher_home);
// The list written whole. A file that exists but does not read as a list is
// kept as `servers.json.bad` first, so one damaged element cannot erase it.
// Every write holds servers.json's change lock ("servers.json.lock" beside
// it); waiting for it in vain fails with "{path of servers.json} is being
// changed by another launcher; try again".
base::Result<void> save_servers(const std::filesystem::path& launcher_home, const std::vector<Entry>& entries);
// The list as `load_servers` reads it now, changed and written back under
// that lock, so servers added by several launchers at once are all kept.
base::Result<void> change_servers(const std::filesystem::path& launcher_home,
                                  const std::function<void(std::vector<Entry>&)>& change);
// Replaces the entries of the same folder and host, appending `entry`.
base::Result<void> add_server_entry(const std::filesystem::path& launcher_home, const Entry& entry);
// Drops the entries without a host for that folder; saves even when none was listed.
base::Result<void> remove_server_entry(const std::filesystem::path& launcher_home,
                                           const std::filesystem::path& folder);
// The list's steps, over entries already read; none looks at the file.
// Entries with a host, and those without whose folder exists (links followed), in order.
std::vector<Entry> present_server_entries(std::vector<Entry> entries);
// Drops the entries of the same host (both none, or equal) and folder as `entry`; names do not count.
void without_server_entry(std::vector<Entry>& entries, const Entry& entry);
// Drops the entries without a host for that folder; those with a host stay.
void without_local_server(std::vector<Entry>& entries, const std::filesystem::path& folder);
// Paths equal component by component (repeated and trailing separators, and
// `\` against `/`, do not count).
bool same_server_path(const std::filesystem::path& a, const std::filesystem::path& b);
// The first entry named `text`, else the first whose folder is that path.
std::optional<Entry> find_server(const std::vector<Entry>& entries, std::string_view text);

// ---- folders, settings and ports ----

std::string server_folder_slug(std::string_view name);
// The first of servers/{slug}, servers/{slug}-2, ... that does not exist,
// made here and exclusively, so two creations never share one folder.
base::Result<std::filesystem::path> new_server_folder(const std::filesystem::path& launcher_home,
                                                          std::string_view name);
// A server folder being set up holds this mark, locked by the creating run,
// until the server is on the list: a run killed midway leaves it unlocked.
inline constexpr std::string_view unfinished_mark = ".torvane-creating";
struct NewServerFolder {
    std::filesystem::path folder;
    platform::LockFile mark;
};
// The first free servers/{slug}, servers/{slug}-2, ... made with its mark
// held, in one rename, after the folders killed creations left are swept.
base::Result<NewServerFolder> begin_server_folder(const std::filesystem::path& launcher_home, std::string_view name);
// The server is on the list: the mark goes.
void finish_server_folder(NewServerFolder& made);
// Removes the folders in servers/ whose mark nobody holds and that are on no
// list; a listed one only loses its mark.
void sweep_unfinished_server_folders(const std::filesystem::path& launcher_home);
// `world.game_mode` of server.toml.
std::optional<std::string> read_server_game_mode(const std::filesystem::path& folder);
// The first port from `start` that is not in `used` and takes a listener
// (127.0.0.1 under TORVANE_TEST_LOOPBACK=1, else 0.0.0.0); `start` when none does.
std::uint16_t pick_free_port(std::uint16_t start, const std::vector<std::uint16_t>& used);
// The plain dedicated server's folder: the explicit one, else the setting, else `server`.
std::filesystem::path server_root_dir(const std::filesystem::path& launcher_home,
                                      const std::optional<std::filesystem::path>& explicit_folder,
                                      const std::optional<std::filesystem::path>& setting);

// ---- what went wrong in a run ----

enum class ProblemKind : std::uint8_t { PortInUse = 0, GameFilesMissing = 1, EulaNeeded = 2, DidNotStart = 3 };

struct ServerProblem {
    std::string message;
    std::optional<ProblemKind> kind;
    std::uint16_t free_port = 0;  // only with PortInUse
    bool operator==(const ServerProblem&) const = default;
};

template <class T>
using ServerResult = base::expected<T, ServerProblem>;

inline constexpr std::string_view eula_needed_text = "Running a server needs your agreement to the Minecraft EULA.";

// The text with its first character in full upper case.
std::string capitalize_first(std::string_view text);
// `output` (standard output, a line feed, standard error) with the part of
// logs/supervisor.log written after `log_offset`, read as one sentence.
ServerProblem explain_server_failure(const std::filesystem::path& launcher_home, std::string_view output,
                                     const std::filesystem::path& folder, std::uint64_t log_offset);

// ---- the server program ----

std::filesystem::path server_runtime_dir(const std::filesystem::path& launcher_home);
// current/torvane-server when it is a file.
std::optional<std::filesystem::path> installed_server_program(const std::filesystem::path& launcher_home);
inline constexpr std::string_view not_set_up_text =
    "The server programs aren't set up yet: create a server, or press Prepare on its page.";
// The program with "--dir", the folder and `args`; nothing is started.
ServerResult<platform::Command> server_command(const std::filesystem::path& launcher_home,
                                               const std::filesystem::path& folder,
                                               const std::vector<std::string>& args);
// Runs to the end with both streams captured: standard output on success.
ServerResult<std::string> run_server_program(const std::filesystem::path& launcher_home,
                                             const std::filesystem::path& folder,
                                             const std::vector<std::string>& args);
// `config --json` of a folder holding server.toml, as one JSON value.
std::optional<json::Value> read_server_config(const std::filesystem::path& launcher_home,
                                              const std::filesystem::path& folder);
// "key=value" for each pair, in order; nothing escaped or refused.
std::vector<std::string> config_set_args(const std::vector<std::pair<std::string, std::string>>& pairs);
ServerResult<Applied> set_server_config(const std::filesystem::path& launcher_home, const std::filesystem::path& folder,
                                        const std::vector<std::pair<std::string, std::string>>& pairs);
ServerResult<std::vector<Backup>> list_server_backups(const std::filesystem::path& launcher_home,
                                                      const std::filesystem::path& folder);

// What a progress line shows: leading dots, blanks and "Starting" words gone.
std::string progress_text(std::string_view line);
// Runs a long command, each output line passed on as progress.
ServerResult<void> run_server_command_with_progress(const std::filesystem::path& launcher_home,
                                                    const std::filesystem::path& folder,
                                                    const std::vector<std::string>& args, const base::Progress& progress);

}  // namespace servers

template <>
struct json::Describe<servers::Entry> {
    using R = servers::Entry;
    static constexpr std::string_view name = "Entry";
    static constexpr std::array fields = {
        json::field<&R::name>("name"),
        json::field<&R::dir>("dir"),
        json::field<&R::host>("host", json::FieldOptions{json::Presence::Optional, true}),
    };
};

template <>
struct json::Describe<servers::Backup> {
    using R = servers::Backup;
    static constexpr std::string_view name = "Backup";
    static constexpr std::array fields = {
        json::field<&R::name>("name"),
        json::field<&R::bytes>("bytes"),
        json::field<&R::modified>("modified", json::FieldOptions{json::Presence::Optional, true}),
    };
};

template <>
struct json::Describe<servers::Applied> {
    using R = servers::Applied;
    static constexpr std::string_view name = "Applied";
    static constexpr std::array fields = {
        json::field<&R::applied>("applied", json::defaulted),
        json::field<&R::restart>("restart", json::defaulted),
        json::field<&R::running>("running", json::defaulted),
    };
};
