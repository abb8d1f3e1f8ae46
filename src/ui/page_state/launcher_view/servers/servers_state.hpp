// The hosted servers' state as their jobs' answers leave it, the starts of
// those jobs and the pump's status poll. The Servers page draws from this record.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "launcher_view/shared/animations.hpp"
#include "shell_messages/server_message.hpp"
#include "shell_messages/server_requests.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

inline constexpr std::size_t server_console_cap = 1000;
inline constexpr std::size_t server_progress_cap = 6;

struct ServersState {
    struct Listed {
        std::string id;
        std::string folder;
        bool operator==(const Listed&) const = default;
    };
    // The hosted servers of the list as the page read them, and the one open.
    std::vector<Listed> server_list;
    std::optional<Listed> open;
    std::map<std::string, shell_messages::ServerState> statuses;
    std::deque<std::string> console_lines;
    // The open server's player files, faces and LAN address as its last
    // status poll read them ("server-facts"'s answer), none before it.
    std::optional<json::Value> facts;
    std::uint64_t console_next = 0;
    std::deque<std::string> progress_lines;
    std::optional<std::string> page_error;
    // What the last failed action was (its kind byte), the free port it
    // found and the folder of the server it was for.
    struct Problem {
        shell_messages::ServerProblem kind = shell_messages::ServerProblem::PortInUse;
        std::uint16_t free_port = 0;
        std::string folder = {};
    };
    std::optional<Problem> problem;
    // The folder of the server-program action running (its problem's server).
    std::optional<std::string> acting_folder;
    std::optional<std::string> page_notice;
    shell_messages::PvpState pvp = shell_messages::PvpState::NotKnown;
    bool pvp_asked = false;
    // The status poll: wanted while the Servers page shows, one at a time.
    bool poll_wanted = true;
    bool poll_running = false;
    std::optional<Instant> poll_at;
    bool creating = false;
    // The game files of a build are being copied in for the servers.
    bool copying_game_files = false;
    bool removing = false;
    std::optional<std::string> starting_id;
    bool command_pending = false;
    bool panel_opening = false;
    std::optional<std::string> command_reply;
    // The hosted servers as the last "server-list" job read them (again after
    // a server was added or removed), none before
    // its first answer; `hosted_changed` until the side list took them. One
    // read runs at a time: one asked for meanwhile follows it.
    std::optional<std::vector<shell_messages::ListedServer>> hosted;
    bool hosted_changed = false;
    bool hosted_reading = false;
    bool hosted_again = false;
    // The Servers page has been shown in this run (its first showing opens
    // the only server listed).
    bool page_visited = false;
    // The open server's details: its settings as its server program reads
    // them (or why not), its backups, and whether it runs at log-on (none
    // until read).
    std::optional<json::Value> settings;
    std::optional<std::string> settings_error;
    std::vector<shell_messages::ServerBackup> backups;
    std::optional<bool> background;
    // Setting changes the page made, saved one batch at a time; the keys the
    // running server takes only after a restart.
    std::vector<std::pair<std::string, std::string>> pending_settings;
    bool saving = false;
    // The folder the running save writes to; changes made for a server that
    // was left while its save ran, kept with their folder and saved next.
    std::optional<std::string> saving_folder;
    struct HeldSettings {
        std::string folder;
        std::vector<std::pair<std::string, std::string>> pairs;
    };
    std::optional<HeldSettings> held_settings;
    std::set<std::string> restart_needed;
    // The server programs' update check.
    bool updating = false;
    std::optional<shell_messages::ServerMsg::UpdateCheck> update;
};

// servers.json read again in the background; the rows read last stay until the answer.
void read_hosted_servers(Shell& shell, const ShellHooks& hooks);
// The page of one server: its status and console start again.
void open_server(Shell& shell, const std::string& id, const std::string& folder);
void close_server(Shell& shell);
// The server program's start in the server's folder; one start at a time.
base::Result<void> start_hosted_server(Shell& shell, const ShellHooks& hooks, const std::string& id,
                                       const std::string& folder);
// Another action of the server program ("stop", "restart", "backup" ...).
base::Result<void> run_server_action(Shell& shell, const ShellHooks& hooks, const std::string& id,
                                     const std::string& folder, const std::vector<std::string>& args);
// A console line for the open server.
base::Result<void> send_server_command(Shell& shell, const ShellHooks& hooks, const std::string& command);
// An existing server folder added to the list.
base::Result<void> add_server_folder(Shell& shell, const ShellHooks& hooks, const std::string& name,
                                     const std::string& folder, const std::optional<std::string>& version);
// The open server's web panel in the browser; its failure becomes the page's
// problem notice, with no fix.
base::Result<void> open_server_panel(Shell& shell, const ShellHooks& hooks);
base::Result<void> delete_hosted_server(Shell& shell, const ShellHooks& hooks, const std::string& folder);
// What the create dialog asks for (the job's own request); an empty name
// becomes the default one, and the most players is kept within its bounds.
using CreateAsk = shell_messages::ServerCreate;
// A new hosted server made in the background, its steps as progress lines;
// one creation (or folder added) at a time.
base::Result<void> create_hosted_server(Shell& shell, const ShellHooks& hooks, const CreateAsk& ask);
// The create dialog's most-players after "create-more" (+1) or
// "create-fewer" (-1): kept within 1 and the most a server may take.
std::uint32_t step_most_players(std::uint32_t players, int step);
// The open server's settings, backups and log-on task read again (after
// `open_server`, and by the pump after an action or a save).
void read_server_details(Shell& shell, const ShellHooks& hooks);
// The pending setting changes of the open server saved; while a save runs
// they wait, and the pump saves them when it ends.
base::Result<void> save_server_settings(Shell& shell, const ShellHooks& hooks);
// The open server's programs checked for an update; one check at a time.
base::Result<void> check_server_update(Shell& shell, const ShellHooks& hooks);

// The Torvane build the server programs are taken from: the one the selected
// instance plays (its own pin, else the launcher-wide selection), only when it
// is installed; none for a Java Edition instance.
std::optional<std::string> server_program_version(const std::optional<std::string>& instance_pin, bool java_instance,
                                                  const std::optional<std::string>& launcher_selection,
                                                  const std::vector<std::string>& installed);

// Each listed server's folder, in list order: what the status job reads.
std::vector<std::string> server_folders(const std::vector<ServersState::Listed>& listed);

// The pump's poll: on the Servers page, every second for the open server and
// every three for the list, never two at once.
bool poll_servers(Shell& shell, const ShellHooks& hooks);

bool apply_server_message(Shell& shell, const ShellHooks& hooks, shell_messages::ServerMsg message);

// The problems, as the server jobs send them.
inline constexpr auto problem_port_in_use = shell_messages::ServerProblem::PortInUse;
inline constexpr auto problem_game_files = shell_messages::ServerProblem::GameFilesMissing;
inline constexpr auto problem_eula = shell_messages::ServerProblem::EulaNeeded;
inline constexpr auto problem_did_not_start = shell_messages::ServerProblem::DidNotStart;

// The fix button's label for the last problem: "Use port {port}" for a port
// in use with a free one found, "Prepare the game files", "I agree to the
// EULA", "Open the logs"; none otherwise (only Dismiss).
std::optional<std::string> server_problem_action(const ServersState& servers);
// What a fix leaves to the window: the busy line's words while its job runs,
// a folder to show in the file manager.
struct ServerFixDone {
    std::optional<std::string> busy_label = std::nullopt;
    std::optional<std::string> show_folder = std::nullopt;
};
// That fix taken, the problem cleared first. A port in use: the free port
// saved as the open server's `server.port` (with its other pending changes;
// refused when the problem's server is no longer the open one). Game files
// missing: `version`'s prepared files copied in for the servers when it has
// them, else the dialog closed and the home page preparing it. The EULA: the
// create dialog's box ticked, else the open server's eula.txt written. A
// server that did not start: the Overview tab, and its logs folder shown.
base::Result<ServerFixDone> fix_server_problem(Shell& shell, const ShellHooks& hooks,
                                               const std::optional<std::string>& version);

}  // namespace launcher_view
