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
#include "shell_messages/codes.hpp"

namespace shell_messages {

inline constexpr std::string_view servers_channel = "servers";

// What stopped a server program's action.
enum class ServerProblem : std::uint8_t { PortInUse = 0, GameFilesMissing = 1, EulaNeeded = 2, DidNotStart = 3 };
template <>
inline constexpr bool sent_as_number<ServerProblem> = true;
// The PvP rule of a running server.
enum class PvpState : std::uint8_t { Off = 0, On = 1, NotKnown = 2 };
template <>
inline constexpr bool sent_as_number<PvpState> = true;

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
struct ServerStatusOf {
    std::string id;
    ServerState status;
};
// A hosted server of servers.json; a stopped one's game mode when its files name one.
struct ListedServer {
    std::string name;
    std::string folder;
    std::optional<std::string> game_mode = std::nullopt;
    bool operator==(const ListedServer&) const = default;
};
// A world of the game's saves the create dialog offers: its folder's name,
// path and icon.png, and with the details asked its level name, game mode
// and size.
struct CreateWorld {
    std::string name;
    std::string folder;
    std::optional<std::string> icon = std::nullopt;
    std::optional<std::string> title = std::nullopt;
    std::string mode = {};
    std::uint64_t size = 0;
};
// A backup of a server's world as its server program lists it.
struct ServerBackup {
    std::string name;
    std::uint64_t bytes = 0;
    std::optional<std::uint64_t> modified;
    bool operator==(const ServerBackup&) const = default;
};

// The variants of the servers channel's message, `ServerMsg` below.
namespace server_msg {

// The open server's state and the console lines since `since` of its request,
// with what its files hold now (the "server-facts" call's answer), so no
// drawing of the page reads them.
struct Status {
    std::string id;
    ServerState status;
    std::vector<std::string> lines;
    std::uint64_t next = 0;
    std::optional<json::Value> facts = std::nullopt;
};
// Every listed server's state, in list order.
struct Statuses {
    std::vector<ServerStatusOf> statuses;
};
struct Output {
    std::string line;
};
// The end of a server program's action: a notice (maybe empty), or the
// problem with what it is and the free port it found.
struct ActionDone {
    std::optional<std::string> notice;
    std::optional<std::string> error;
    std::optional<ServerProblem> problem;
    std::uint16_t free_port = 0;
};
// A server created or an existing folder added: its name and folder, or why
// not, with the problem and free port as `ActionDone` has them.
struct ServerReady {
    std::optional<std::string> name;
    std::optional<std::string> folder;
    std::optional<std::string> error;
    std::optional<ServerProblem> problem = std::nullopt;
    std::uint16_t free_port = 0;
};
struct Deleted {
    std::string folder;
    std::optional<std::string> error;
};
// The open server's details: its settings as the server program reads them
// (or why it could not), its backups (none when they could not be listed)
// and whether it runs in the background at log-on.
struct Details {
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
struct PvpRule {
    PvpState state = PvpState::NotKnown;
};
// The server programs' update check: the version the server runs, whether a
// newer one is there and which, or why the check failed.
struct UpdateCheck {
    std::optional<std::string> installed;
    bool available = false;
    std::optional<std::string> newest;
    std::optional<std::string> error;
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
// The "server-create-worlds" job's answer, newest first.
struct CreateWorldsListed {
    std::vector<CreateWorld> worlds;
};

}  // namespace server_msg

// The first eleven answer the server pages' jobs; the last four carry what
// the window would otherwise do on its own thread: the panel's sign-in link
// (a web request), servers.json with each server's game mode, eula.txt and
// the game's worlds the create dialog offers.
struct ServerMsg : std::variant<server_msg::Status, server_msg::Statuses, server_msg::Output, server_msg::ActionDone,
                                server_msg::ServerReady, server_msg::Deleted, server_msg::Details,
                                server_msg::SettingsSaved, server_msg::PvpRule, server_msg::UpdateCheck,
                                server_msg::CommandOutput, server_msg::PanelOpened, server_msg::ServersListed,
                                server_msg::EulaAgreed, server_msg::CreateWorldsListed> {
    using Status = server_msg::Status;
    using Statuses = server_msg::Statuses;
    using Output = server_msg::Output;
    using ActionDone = server_msg::ActionDone;
    using ServerReady = server_msg::ServerReady;
    using Deleted = server_msg::Deleted;
    using Details = server_msg::Details;
    using SettingsSaved = server_msg::SettingsSaved;
    using PvpRule = server_msg::PvpRule;
    using UpdateCheck = server_msg::UpdateCheck;
    using CommandOutput = server_msg::CommandOutput;
    using PanelOpened = server_msg::PanelOpened;
    using ServersListed = server_msg::ServersListed;
    using EulaAgreed = server_msg::EulaAgreed;
    using CreateWorldsListed = server_msg::CreateWorldsListed;
    using variant::variant;
};

std::string_view kind_name(const ServerMsg& message);
std::string encode(const ServerMsg& message);
base::Result<ServerMsg> decode_servers(std::string_view json);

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
struct json::Describe<shell_messages::server_msg::Status> {
    static constexpr std::string_view name = "Status";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::Status::id>("id"),
                                          json::field<&shell_messages::server_msg::Status::status>("status"),
                                          json::field<&shell_messages::server_msg::Status::lines>("lines", json::defaulted),
                                          json::field<&shell_messages::server_msg::Status::next>("next", json::defaulted),
                                          json::field<&shell_messages::server_msg::Status::facts>("facts")};
};
template <>
struct json::Describe<shell_messages::ServerStatusOf> {
    static constexpr std::string_view name = "ServerStatusOf";
    static constexpr std::array fields = {json::field<&shell_messages::ServerStatusOf::id>("id"),
                                          json::field<&shell_messages::ServerStatusOf::status>("status")};
};
template <>
struct json::Describe<shell_messages::server_msg::Statuses> {
    static constexpr std::string_view name = "Statuses";
    static constexpr std::array fields = {
        json::field<&shell_messages::server_msg::Statuses::statuses>("statuses", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::server_msg::Output> {
    static constexpr std::string_view name = "Output";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::Output::line>("line")};
};
template <>
struct json::Describe<shell_messages::server_msg::ActionDone> {
    static constexpr std::string_view name = "ActionDone";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::ActionDone::notice>("notice"),
                                          json::field<&shell_messages::server_msg::ActionDone::error>("error"),
                                          json::field<&shell_messages::server_msg::ActionDone::problem>("problem"),
                                          json::field<&shell_messages::server_msg::ActionDone::free_port>("free_port",
                                                                                               json::defaulted)};
};
template <>
struct json::Describe<shell_messages::server_msg::ServerReady> {
    static constexpr std::string_view name = "ServerReady";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::ServerReady::name>("name"),
                                          json::field<&shell_messages::server_msg::ServerReady::folder>("folder"),
                                          json::field<&shell_messages::server_msg::ServerReady::error>("error"),
                                          json::field<&shell_messages::server_msg::ServerReady::problem>("problem"),
                                          json::field<&shell_messages::server_msg::ServerReady::free_port>("free_port",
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
struct json::Describe<shell_messages::server_msg::ServersListed> {
    static constexpr std::string_view name = "ServersListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::server_msg::ServersListed::servers>("servers", json::defaulted),
        json::field<&shell_messages::server_msg::ServersListed::error>("error")};
};
template <>
struct json::Describe<shell_messages::CreateWorld> {
    static constexpr std::string_view name = "CreateWorld";
    static constexpr std::array fields = {json::field<&shell_messages::CreateWorld::name>("name", json::defaulted),
                                          json::field<&shell_messages::CreateWorld::folder>("folder", json::defaulted),
                                          json::field<&shell_messages::CreateWorld::icon>("icon"),
                                          json::field<&shell_messages::CreateWorld::title>("title"),
                                          json::field<&shell_messages::CreateWorld::mode>("mode", json::defaulted),
                                          json::field<&shell_messages::CreateWorld::size>("size", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::server_msg::CreateWorldsListed> {
    static constexpr std::string_view name = "CreateWorldsListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::server_msg::CreateWorldsListed::worlds>("worlds", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::server_msg::EulaAgreed> {
    static constexpr std::string_view name = "EulaAgreed";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::EulaAgreed::folder>("folder", json::defaulted),
                                          json::field<&shell_messages::server_msg::EulaAgreed::error>("error")};
};
template <>
struct json::Describe<shell_messages::server_msg::Deleted> {
    static constexpr std::string_view name = "Deleted";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::Deleted::folder>("folder"),
                                          json::field<&shell_messages::server_msg::Deleted::error>("error")};
};
template <>
struct json::Describe<shell_messages::server_msg::PvpRule> {
    static constexpr std::string_view name = "PvpRule";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::PvpRule::state>("state")};
};
template <>
struct json::Describe<shell_messages::server_msg::CommandOutput> {
    static constexpr std::string_view name = "CommandOutput";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::CommandOutput::lines>("lines", json::defaulted),
                                          json::field<&shell_messages::server_msg::CommandOutput::error>("error")};
};
template <>
struct json::Describe<shell_messages::server_msg::PanelOpened> {
    static constexpr std::string_view name = "PanelOpened";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::PanelOpened::error>("error")};
};
template <>
struct json::Describe<shell_messages::ServerBackup> {
    static constexpr std::string_view name = "ServerBackup";
    static constexpr std::array fields = {json::field<&shell_messages::ServerBackup::name>("name"),
                                          json::field<&shell_messages::ServerBackup::bytes>("bytes", json::defaulted),
                                          json::field<&shell_messages::ServerBackup::modified>("modified")};
};
template <>
struct json::Describe<shell_messages::server_msg::Details> {
    static constexpr std::string_view name = "Details";
    static constexpr std::array fields = {
        json::field<&shell_messages::server_msg::Details::id>("id"),
        json::field<&shell_messages::server_msg::Details::settings>("settings"),
        json::field<&shell_messages::server_msg::Details::settings_error>("settings_error"),
        json::field<&shell_messages::server_msg::Details::backups>("backups", json::defaulted),
        json::field<&shell_messages::server_msg::Details::background>("background", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::server_msg::SettingsSaved> {
    static constexpr std::string_view name = "SettingsSaved";
    static constexpr std::array fields = {
        json::field<&shell_messages::server_msg::SettingsSaved::applied>("applied", json::defaulted),
        json::field<&shell_messages::server_msg::SettingsSaved::restart>("restart", json::defaulted),
        json::field<&shell_messages::server_msg::SettingsSaved::running>("running", json::defaulted),
        json::field<&shell_messages::server_msg::SettingsSaved::error>("error")};
};
template <>
struct json::Describe<shell_messages::server_msg::UpdateCheck> {
    static constexpr std::string_view name = "UpdateCheck";
    static constexpr std::array fields = {json::field<&shell_messages::server_msg::UpdateCheck::installed>("installed"),
                                          json::field<&shell_messages::server_msg::UpdateCheck::available>("available",
                                                                                             json::defaulted),
                                          json::field<&shell_messages::server_msg::UpdateCheck::newest>("newest"),
                                          json::field<&shell_messages::server_msg::UpdateCheck::error>("error")};
};
