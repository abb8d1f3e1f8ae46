// Creating and deleting hosted servers, and the small lookups about this
// computer and a server folder that need no server program.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/progress.hpp"
#include "json/value.hpp"
#include "run_context/child_command.hpp"
#include "run_context/folders.hpp"
#include "servers/programs.hpp"
#include "servers/servers.hpp"

namespace servers {

struct CopiedWorld {
    std::filesystem::path folder;
};
struct NewWorld {
    std::string seed;
};

struct ServerCreation {
    std::string name;
    std::string game_mode = "survival";
    std::string difficulty = "normal";
    std::vector<std::string> players;  // the first one also becomes an operator
    std::variant<NewWorld, CopiedWorld> world = NewWorld{};
    std::uint32_t max_players = 10;
    bool whitelist = true;
    bool online_mode = true;
    bool accept_eula = false;
};

inline constexpr std::uint16_t first_game_port = 25565;
inline constexpr std::uint16_t first_panel_port = 8130;

std::vector<std::string> server_init_args(const ServerCreation& request, std::string_view world, std::uint16_t port);
std::vector<std::string> server_config_args(const ServerCreation& request, std::uint16_t panel_port);
// Files and folders; links and session.lock are skipped, so a world cannot
// pull files from outside it into the server.
base::Result<void> copy_world_folder(const std::filesystem::path& source, const std::filesystem::path& target);
ServerResult<Entry> create_server(const run_context::Folders& folders, const ServerCreation& request,
                                  const std::optional<std::string>& tag, const base::Progress& progress);

// ---- the `servers` commands' services ----

// A listed server with its panel's phase, each panel asked in turn.
struct ListedServer {
    Entry entry;
    std::string phase;
};
std::vector<ListedServer> list_hosted_servers(const std::filesystem::path& launcher_home);
// The listed server by its name or folder; the failure says how to list them.
base::Result<Entry> named_server(const std::filesystem::path& launcher_home, std::string_view text);
// A new server on the build `version` names; none, or one that is not
// installed, leaves the build to the creation's own choice. A failure says
// what kind of problem it was, so a front end can offer its fix.
ServerResult<Entry> create_hosted_server(const run_context::Folders& folders, const ServerCreation& request,
                                         const std::optional<std::string>& version, const base::Progress& progress);
// The server programs of the build made ready; the runtime servers run on now.
base::Result<std::string> set_up_server_programs(const run_context::Folders& folders,
                                                 const std::optional<std::string>& version);
// The server's program run to its end on the caller's terminal.
base::Result<void> run_hosted_server(const std::filesystem::path& launcher_home, std::string_view server,
                                     const std::vector<std::string>& args);
// Off the list, its folder kept; the entry as it was.
base::Result<Entry> forget_hosted_server(const std::filesystem::path& launcher_home, std::string_view server);

// ---- the `server` command's service: the plain dedicated server ----

struct DedicatedServerRequest {
    std::optional<std::string> version;        // none: the selected build, else the newest
    std::optional<std::filesystem::path> dir;  // none: the `server_dir` setting, else `server`
    bool accept_eula = false;
};
struct DedicatedServer {
    std::string tag;
    std::filesystem::path folder;
    run_context::ChildCommand command;
};
// The build's server program ready to run in its folder; nothing is started.
base::Result<DedicatedServer> dedicated_server(const run_context::Folders& folders,
                                               const DedicatedServerRequest& request);
// Run from its runtime slot on the caller's terminal to its end.
base::Result<void> run_dedicated_server(const std::filesystem::path& launcher_home, DedicatedServer server);

// Moves a listed, stopped server folder to the trash and off the list.
base::Result<void> delete_server(const std::filesystem::path& launcher_home, const std::filesystem::path& folder);

// "torvane-server-{name}" from the folder's last component.
std::string server_task_name(const std::filesystem::path& folder);
// `systemctl --user is-enabled --quiet torvane-server-{name}.service` answers 0
// (within `timeout`, when one is given: past it the answer is no).
bool server_task_exists(const std::filesystem::path& folder,
                        std::optional<std::chrono::milliseconds> timeout = std::nullopt);

std::optional<std::string> local_lan_address();

struct ListedPlayer {
    std::string name;
    std::string uuid;
    bool operator==(const ListedPlayer&) const = default;
};
// The text `name` of each element that is an object holding one, in order.
std::vector<std::string> player_names(const json::Array& elements);
// The same elements, each with its text `uuid`, else the empty text.
std::vector<ListedPlayer> whitelist_entries(const json::Array& elements);
std::vector<std::string> read_player_list(const std::filesystem::path& folder, std::string_view file);
std::vector<ListedPlayer> read_player_entries(const std::filesystem::path& folder, std::string_view file);

}  // namespace servers
