// The hosted servers' channel: what the server jobs answer (statuses and
// console lines read from the servers' panels, the server program's actions
// and their problems, console commands). Same envelope as the main channel's
// messages, on the "servers" channel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"
#include "json/value.hpp"

namespace shell_messages {

inline constexpr std::string_view servers_channel = "servers";

// The most players a server made in the create dialog may take.
inline constexpr std::uint32_t max_server_players = 100;

// A player on a running server: the uuid may be empty, the ping unknown.
struct OnlinePlayer {
    std::string name;
    std::string uuid = {};
    std::optional<std::uint64_t> ping = std::nullopt;
    bool operator==(const OnlinePlayer&) const = default;
};
// A server's state as its panel tells it; "stopped" without a panel.
struct ServerState {
    std::string phase = "stopped";
    std::vector<OnlinePlayer> players;
    std::optional<std::uint64_t> max_players;
    std::optional<double> tps;
    std::optional<double> mspt;  // milliseconds a tick, on average
    std::optional<std::uint64_t> rss_bytes;
    std::optional<std::uint64_t> uptime_seconds;
    std::uint64_t crashes = 0;  // restarts after a crash
    std::optional<std::string> last_crash;  // the panel's words on the newest one
    bool paused = false;        // the game waits while nobody plays
    std::optional<std::string> installed;
    std::optional<std::string> available;
    std::optional<std::string> busy;
    std::optional<std::string> last_update;  // the server program's words on its last update
    bool operator==(const ServerState&) const = default;
};
// The open server's state and the console lines since `since` of its request,
// with what its files hold now (the "server-facts" call's answer), so no
// drawing of the page reads them.
struct OpenServerStatus {
    std::string id;
    ServerState status;
    std::vector<std::string> lines;
    std::uint64_t next = 0;
    std::optional<json::Value> facts = std::nullopt;
};
struct ServerStatusOf {
    std::string id;
    ServerState status;
};
// Every listed server's state, in list order.
struct ListStatuses {
    std::vector<ServerStatusOf> statuses;
};
struct ServerProgress {
    std::string line;
};
// The end of a server program's action: a notice (maybe empty), or the
// problem with what it is (the problems' kind byte: 0 port in use, 1 game
// files missing, 2 EULA needed, 3 did not start) and the free port it found.
struct ServerStarted {
    std::optional<std::string> notice;
    std::optional<std::string> error;
    std::optional<std::uint8_t> problem;
    std::uint16_t free_port = 0;
};
// A server created or an existing folder added: its name and folder, or why
// not, with the problem's kind byte and free port as `ServerStarted` has them.
struct ServerCreated {
    std::optional<std::string> name;
    std::optional<std::string> folder;
    std::optional<std::string> error;
    std::optional<std::uint8_t> problem = std::nullopt;
    std::uint16_t free_port = 0;
};
// A hosted server of servers.json; a stopped one's game mode when its files name one.
struct ListedServer {
    std::string name;
    std::string folder;
    std::optional<std::string> game_mode = std::nullopt;
    bool operator==(const ListedServer&) const = default;
};
// The "server-list" job's answer: the hosted servers in list order, or why
// they could not be read (the list shown then stays as it was).
struct ServersListed {
    std::vector<ListedServer> servers;
    std::optional<std::string> error = std::nullopt;
};
// The EULA agreed to in the folder's eula.txt, or why not.
struct EulaAgreed {
    std::string folder;
    std::optional<std::string> error = std::nullopt;
};
struct ServerRemoved {
    std::string folder;
    std::optional<std::string> error;
};
// The PvP rule: 0 off, 1 on, 2 not known.
struct PvpState {
    std::uint8_t state = 2;
};
struct CommandOutput {
    std::vector<std::string> lines;
    std::optional<std::string> error;
};

// The web panel opened in the browser, or why not; no error and nothing
// opened when the server has no panel file (it isn't running).
struct PanelOpened {
    std::optional<std::string> error;
};

// A backup of a server's world as its server program lists it.
struct ServerBackup {
    std::string name;
    std::uint64_t bytes = 0;
    std::optional<std::uint64_t> modified;
    bool operator==(const ServerBackup&) const = default;
};
// The open server's details: its settings as the server program reads them
// (or why it could not), its backups (none when they could not be listed)
// and whether it runs in the background at log-on.
struct ServerDetails {
    std::string id;
    std::optional<json::Value> settings;
    std::optional<std::string> settings_error;
    std::vector<ServerBackup> backups;
    bool background = false;
};
// The server program's answer to a change of settings: the keys it changed
// and those that wait for a restart of the running server, or why not.
struct SettingsSaved {
    std::vector<std::string> applied;
    std::vector<std::string> restart;
    bool running = false;
    std::optional<std::string> error;
};
// The server programs' update check: the version the server runs, whether a
// newer one is there and which, or why the check failed.
struct UpdateInfo {
    std::optional<std::string> installed;
    bool available = false;
    std::optional<std::string> newest;
    std::optional<std::string> error;
};

using ServerJobMessage = std::variant<OpenServerStatus, ListStatuses, ServerProgress, ServerStarted, ServerCreated,
                                      ServerRemoved, PvpState, CommandOutput, PanelOpened, ServerDetails, SettingsSaved,
                                      UpdateInfo, ServersListed, EulaAgreed>;

std::string_view kind_name(const ServerJobMessage& message);
std::string encode(const ServerJobMessage& message);
base::Result<ServerJobMessage> decode_servers(std::string_view json);

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::OnlinePlayer> {
    static constexpr std::string_view name = "OnlinePlayer";
    static constexpr std::array fields = {json::field<&shell_messages::OnlinePlayer::name>("name"),
                                          json::field<&shell_messages::OnlinePlayer::uuid>("uuid", json::defaulted),
                                          json::field<&shell_messages::OnlinePlayer::ping>("ping")};
};
template <>
struct json::Describe<shell_messages::ServerState> {
    static constexpr std::string_view name = "ServerState";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServerState::phase>("phase"),
        json::field<&shell_messages::ServerState::players>("players", json::defaulted),
        json::field<&shell_messages::ServerState::max_players>("max_players"),
        json::field<&shell_messages::ServerState::tps>("tps"),
        json::field<&shell_messages::ServerState::mspt>("mspt"),
        json::field<&shell_messages::ServerState::rss_bytes>("rss_bytes"),
        json::field<&shell_messages::ServerState::uptime_seconds>("uptime_seconds"),
        json::field<&shell_messages::ServerState::crashes>("crashes", json::defaulted),
        json::field<&shell_messages::ServerState::last_crash>("last_crash"),
        json::field<&shell_messages::ServerState::installed>("installed"),
        json::field<&shell_messages::ServerState::available>("available"),
        json::field<&shell_messages::ServerState::busy>("busy"),
        json::field<&shell_messages::ServerState::last_update>("last_update")};
};
template <>
struct json::Describe<shell_messages::OpenServerStatus> {
    static constexpr std::string_view name = "OpenServerStatus";
    static constexpr std::array fields = {json::field<&shell_messages::OpenServerStatus::id>("id"),
                                          json::field<&shell_messages::OpenServerStatus::status>("status"),
                                          json::field<&shell_messages::OpenServerStatus::lines>("lines", json::defaulted),
                                          json::field<&shell_messages::OpenServerStatus::next>("next", json::defaulted),
                                          json::field<&shell_messages::OpenServerStatus::facts>("facts")};
};
template <>
struct json::Describe<shell_messages::ServerStatusOf> {
    static constexpr std::string_view name = "ServerStatusOf";
    static constexpr std::array fields = {json::field<&shell_messages::ServerStatusOf::id>("id"),
                                          json::field<&shell_messages::ServerStatusOf::status>("status")};
};
template <>
struct json::Describe<shell_messages::ListStatuses> {
    static constexpr std::string_view name = "ListStatuses";
    static constexpr std::array fields = {
        json::field<&shell_messages::ListStatuses::statuses>("statuses", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ServerProgress> {
    static constexpr std::string_view name = "ServerProgress";
    static constexpr std::array fields = {json::field<&shell_messages::ServerProgress::line>("line")};
};
template <>
struct json::Describe<shell_messages::ServerStarted> {
    static constexpr std::string_view name = "ServerStarted";
    static constexpr std::array fields = {json::field<&shell_messages::ServerStarted::notice>("notice"),
                                          json::field<&shell_messages::ServerStarted::error>("error"),
                                          json::field<&shell_messages::ServerStarted::problem>("problem"),
                                          json::field<&shell_messages::ServerStarted::free_port>("free_port",
                                                                                               json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ServerCreated> {
    static constexpr std::string_view name = "ServerCreated";
    static constexpr std::array fields = {json::field<&shell_messages::ServerCreated::name>("name"),
                                          json::field<&shell_messages::ServerCreated::folder>("folder"),
                                          json::field<&shell_messages::ServerCreated::error>("error"),
                                          json::field<&shell_messages::ServerCreated::problem>("problem"),
                                          json::field<&shell_messages::ServerCreated::free_port>("free_port",
                                                                                               json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ListedServer> {
    static constexpr std::string_view name = "ListedServer";
    static constexpr std::array fields = {json::field<&shell_messages::ListedServer::name>("name"),
                                          json::field<&shell_messages::ListedServer::folder>("folder"),
                                          json::field<&shell_messages::ListedServer::game_mode>("game_mode")};
};
template <>
struct json::Describe<shell_messages::ServersListed> {
    static constexpr std::string_view name = "ServersListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServersListed::servers>("servers", json::defaulted),
        json::field<&shell_messages::ServersListed::error>("error")};
};
template <>
struct json::Describe<shell_messages::EulaAgreed> {
    static constexpr std::string_view name = "EulaAgreed";
    static constexpr std::array fields = {json::field<&shell_messages::EulaAgreed::folder>("folder", json::defaulted),
                                          json::field<&shell_messages::EulaAgreed::error>("error")};
};
template <>
struct json::Describe<shell_messages::ServerRemoved> {
    static constexpr std::string_view name = "ServerRemoved";
    static constexpr std::array fields = {json::field<&shell_messages::ServerRemoved::folder>("folder"),
                                          json::field<&shell_messages::ServerRemoved::error>("error")};
};
template <>
struct json::Describe<shell_messages::PvpState> {
    static constexpr std::string_view name = "PvpState";
    static constexpr std::array fields = {json::field<&shell_messages::PvpState::state>("state")};
};
template <>
struct json::Describe<shell_messages::CommandOutput> {
    static constexpr std::string_view name = "CommandOutput";
    static constexpr std::array fields = {json::field<&shell_messages::CommandOutput::lines>("lines", json::defaulted),
                                          json::field<&shell_messages::CommandOutput::error>("error")};
};
template <>
struct json::Describe<shell_messages::PanelOpened> {
    static constexpr std::string_view name = "PanelOpened";
    static constexpr std::array fields = {json::field<&shell_messages::PanelOpened::error>("error")};
};
template <>
struct json::Describe<shell_messages::ServerBackup> {
    static constexpr std::string_view name = "ServerBackup";
    static constexpr std::array fields = {json::field<&shell_messages::ServerBackup::name>("name"),
                                          json::field<&shell_messages::ServerBackup::bytes>("bytes", json::defaulted),
                                          json::field<&shell_messages::ServerBackup::modified>("modified")};
};
template <>
struct json::Describe<shell_messages::ServerDetails> {
    static constexpr std::string_view name = "ServerDetails";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServerDetails::id>("id"),
        json::field<&shell_messages::ServerDetails::settings>("settings"),
        json::field<&shell_messages::ServerDetails::settings_error>("settings_error"),
        json::field<&shell_messages::ServerDetails::backups>("backups", json::defaulted),
        json::field<&shell_messages::ServerDetails::background>("background", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SettingsSaved> {
    static constexpr std::string_view name = "SettingsSaved";
    static constexpr std::array fields = {
        json::field<&shell_messages::SettingsSaved::applied>("applied", json::defaulted),
        json::field<&shell_messages::SettingsSaved::restart>("restart", json::defaulted),
        json::field<&shell_messages::SettingsSaved::running>("running", json::defaulted),
        json::field<&shell_messages::SettingsSaved::error>("error")};
};
template <>
struct json::Describe<shell_messages::UpdateInfo> {
    static constexpr std::string_view name = "UpdateInfo";
    static constexpr std::array fields = {json::field<&shell_messages::UpdateInfo::installed>("installed"),
                                          json::field<&shell_messages::UpdateInfo::available>("available",
                                                                                             json::defaulted),
                                          json::field<&shell_messages::UpdateInfo::newest>("newest"),
                                          json::field<&shell_messages::UpdateInfo::error>("error")};
};
