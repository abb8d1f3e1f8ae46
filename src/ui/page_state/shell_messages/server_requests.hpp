// The requests of the background jobs behind the servers page, the sharing
// panel and the GitHub install: each record names its job, the window writes
// it and the program reads it back, so both sides spell every field alike.
// On the wire they are the objects these jobs have always been sent; a field
// the window may leave out is an optional member, absent when it is unset.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"
#include "json/value.hpp"
#include "shell_messages/github_message.hpp"

namespace shell_messages {

// A hosted server started in its folder.
struct ServerStart {
    static constexpr std::string_view job = "server-start";
    std::string folder;
};
// The server program run in the folder with these arguments ("stop", "backup", …).
struct ServerAction {
    static constexpr std::string_view job = "server-action";
    std::string folder;
    std::vector<std::string> args;
};
// A line typed into the open server's console.
struct ServerCommand {
    static constexpr std::string_view job = "server-command";
    std::string folder;
    std::string command;
};
// An existing server folder added to the list under `name`; `version` names
// the build whose server programs to set up when there are none yet.
struct ServerAdd {
    static constexpr std::string_view job = "server-add";
    std::string folder;
    std::string name;
    std::optional<std::string> version = std::nullopt;
};
// The hosted servers of servers.json, each with a stopped one's game mode.
struct ServerList {
    static constexpr std::string_view job = "server-list";
};
// The Minecraft EULA agreed to in a listed server's eula.txt.
struct ServerEula {
    static constexpr std::string_view job = "server-eula";
    std::string folder;
};
// A listed server moved to the trash.
struct ServerDelete {
    static constexpr std::string_view job = "server-delete";
    std::string folder;
};
// The server's web panel opened in the browser.
struct ServerPanel {
    static constexpr std::string_view job = "server-panel";
    std::string folder;
};
// Whether the running server lets players fight.
struct ServerPvp {
    static constexpr std::string_view job = "server-pvp";
    std::string folder;
};
// Whether a newer release of the server's program is out.
struct ServerUpdateCheck {
    static constexpr std::string_view job = "server-update-check";
    std::string folder;
};
// A new hosted server from the create dialog's choices: the name and the
// players as typed, `world` an existing world folder to copy in.
struct ServerCreate {
    static constexpr std::string_view job = "server-create";
    std::string name = {};
    std::string seed = {};
    std::vector<std::string> players = {};
    std::string game_mode = "survival";
    std::string difficulty = "normal";
    std::uint32_t max_players = 10;
    bool whitelist = true;
    bool online_mode = true;
    bool accept_eula = false;
    std::optional<std::string> world = std::nullopt;
    std::optional<std::string> version = std::nullopt;
};
// The game's own worlds the create dialog offers to copy, newest first; with
// `details` each one's level name, game mode and size too (the glass rows).
struct ServerCreateWorlds {
    static constexpr std::string_view job = "server-create-worlds";
    bool details = false;
};
// The game files a prepared build holds, copied in for the server programs.
struct ServerGameFiles {
    static constexpr std::string_view job = "server-game-files";
    std::string version;
};
// The open server's settings, backups and log-on task; `id` comes back with them.
struct ServerDetailsAsk {
    static constexpr std::string_view job = "server-details";
    std::string folder;
    std::string id;
};
struct SettingPair {
    std::string key;
    std::string value;
};
// Settings changed on the open server's page, in the order they were made.
struct ServerSaveSettings {
    static constexpr std::string_view job = "server-save-settings";
    std::string folder;
    std::vector<SettingPair> settings;
};
// The open server's state and its console from line position `since`.
struct ServerStatus {
    static constexpr std::string_view job = "server-status";
    std::string id;
    std::string folder;
    std::uint64_t since = 0;
};
struct PolledServer {
    std::string id;
    std::string folder;
};
// The state of every listed server, for the list's rows.
struct ServerStatuses {
    static constexpr std::string_view job = "server-statuses";
    std::vector<PolledServer> servers;
};

// Tailscale's state on this computer; `read_token` also asks whether an
// access token is saved (once a run: the credential store may prompt).
struct TailscaleCheck {
    static constexpr std::string_view job = "tailscale-check";
    bool read_token = false;
};
// The device's invitations, and the access rules as they stand for the
// shared server at `address`:`port` when one is shared.
struct TailscaleRefresh {
    static constexpr std::string_view job = "tailscale-refresh";
    std::string device;
    std::optional<std::string> address = std::nullopt;
    std::optional<std::uint16_t> port = std::nullopt;
};
// An invitation to the device; an empty e-mail makes one without an address.
struct TailscaleInvite {
    static constexpr std::string_view job = "tailscale-invite";
    std::string device;
    std::optional<std::string> email = std::nullopt;
};
struct TailscaleWithdraw {
    static constexpr std::string_view job = "tailscale-withdraw";
    std::string invite;
};
// The access rules limited to the shared server (`limit`), or that limit
// taken away: made from the policy the panel read, written with its ETag.
struct TailscaleAccessChange {
    static constexpr std::string_view job = "tailscale-access";
    std::string address;
    std::uint16_t port = 0;
    bool limit = true;
    std::optional<json::Value> policy = std::nullopt;
    std::optional<std::string> etag = std::nullopt;
};
// A pasted access token, kept for the run and in the credential store.
struct TailscaleTokenSave {
    static constexpr std::string_view job = "tailscale-token-save";
    std::string token;
};
struct TailscaleTokenForget {
    static constexpr std::string_view job = "tailscale-token-forget";
};

// A repository looked up from what the player typed; with `mod_id`, that
// installed mod's source checked for a newer release.
struct GithubAsk {
    static constexpr std::string_view job = "github-ask";
    std::string text;
    std::optional<std::string> mod_id = std::nullopt;
    std::optional<std::string> instance = std::nullopt;
};
// The repository as it was looked up and shown, installed: the mod named, or
// with `all` every mod it holds.
struct GithubInstall {
    static constexpr std::string_view job = "github-install";
    GithubRepo repo;
    std::optional<std::string> instance = std::nullopt;
    std::optional<std::string> mod_id = std::nullopt;
    bool all = false;
    // A pick among the choices: the bundles already fetched for them.
    std::vector<std::string> bundles = {};
};

}  // namespace shell_messages

// The program has always required the fields the window always writes; the
// rest read as their defaults when left out.
template <>
struct json::Describe<shell_messages::ServerStart> {
    static constexpr std::string_view name = "ServerStart";
    static constexpr std::array fields = {json::field<&shell_messages::ServerStart::folder>("folder")};
};
template <>
struct json::Describe<shell_messages::ServerAction> {
    static constexpr std::string_view name = "ServerAction";
    static constexpr std::array fields = {json::field<&shell_messages::ServerAction::folder>("folder"),
                                          json::field<&shell_messages::ServerAction::args>("args")};
};
template <>
struct json::Describe<shell_messages::ServerCommand> {
    static constexpr std::string_view name = "ServerCommand";
    static constexpr std::array fields = {json::field<&shell_messages::ServerCommand::folder>("folder"),
                                          json::field<&shell_messages::ServerCommand::command>("command")};
};
template <>
struct json::Describe<shell_messages::ServerAdd> {
    static constexpr std::string_view name = "ServerAdd";
    static constexpr std::array fields = {json::field<&shell_messages::ServerAdd::folder>("folder"),
                                          json::field<&shell_messages::ServerAdd::name>("name"),
                                          json::field<&shell_messages::ServerAdd::version>("version")};
};
template <>
struct json::Describe<shell_messages::ServerList> {
    static constexpr std::string_view name = "ServerList";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::ServerEula> {
    static constexpr std::string_view name = "ServerEula";
    static constexpr std::array fields = {json::field<&shell_messages::ServerEula::folder>("folder", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ServerDelete> {
    static constexpr std::string_view name = "ServerDelete";
    static constexpr std::array fields = {json::field<&shell_messages::ServerDelete::folder>("folder")};
};
template <>
struct json::Describe<shell_messages::ServerPanel> {
    static constexpr std::string_view name = "ServerPanel";
    static constexpr std::array fields = {json::field<&shell_messages::ServerPanel::folder>("folder")};
};
template <>
struct json::Describe<shell_messages::ServerPvp> {
    static constexpr std::string_view name = "ServerPvp";
    static constexpr std::array fields = {json::field<&shell_messages::ServerPvp::folder>("folder")};
};
template <>
struct json::Describe<shell_messages::ServerUpdateCheck> {
    static constexpr std::string_view name = "ServerUpdateCheck";
    static constexpr std::array fields = {json::field<&shell_messages::ServerUpdateCheck::folder>("folder")};
};
template <>
struct json::Describe<shell_messages::ServerCreate> {
    using R = shell_messages::ServerCreate;
    static constexpr std::string_view name = "ServerCreate";
    static constexpr std::array fields = {json::field<&R::name>("name", json::defaulted),
                                          json::field<&R::seed>("seed", json::defaulted),
                                          json::field<&R::players>("players", json::defaulted),
                                          json::field<&R::game_mode>("game_mode", json::defaulted),
                                          json::field<&R::difficulty>("difficulty", json::defaulted),
                                          json::field<&R::max_players>("max_players", json::defaulted),
                                          json::field<&R::whitelist>("whitelist", json::defaulted),
                                          json::field<&R::online_mode>("online_mode", json::defaulted),
                                          json::field<&R::accept_eula>("accept_eula", json::defaulted),
                                          json::field<&R::world>("world"),
                                          json::field<&R::version>("version")};
};
template <>
struct json::Describe<shell_messages::ServerCreateWorlds> {
    static constexpr std::string_view name = "ServerCreateWorlds";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServerCreateWorlds::details>("details", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ServerGameFiles> {
    static constexpr std::string_view name = "ServerGameFiles";
    static constexpr std::array fields = {json::field<&shell_messages::ServerGameFiles::version>("version")};
};
template <>
struct json::Describe<shell_messages::ServerDetailsAsk> {
    static constexpr std::string_view name = "ServerDetailsAsk";
    static constexpr std::array fields = {json::field<&shell_messages::ServerDetailsAsk::folder>("folder"),
                                          json::field<&shell_messages::ServerDetailsAsk::id>("id")};
};
template <>
struct json::Describe<shell_messages::SettingPair> {
    static constexpr std::string_view name = "SettingPair";
    static constexpr std::array fields = {json::field<&shell_messages::SettingPair::key>("key"),
                                          json::field<&shell_messages::SettingPair::value>("value")};
};
template <>
struct json::Describe<shell_messages::ServerSaveSettings> {
    static constexpr std::string_view name = "ServerSaveSettings";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServerSaveSettings::folder>("folder"),
        json::field<&shell_messages::ServerSaveSettings::settings>("settings", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ServerStatus> {
    static constexpr std::string_view name = "ServerStatus";
    static constexpr std::array fields = {json::field<&shell_messages::ServerStatus::id>("id"),
                                          json::field<&shell_messages::ServerStatus::folder>("folder"),
                                          json::field<&shell_messages::ServerStatus::since>("since", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PolledServer> {
    static constexpr std::string_view name = "PolledServer";
    static constexpr std::array fields = {json::field<&shell_messages::PolledServer::id>("id"),
                                          json::field<&shell_messages::PolledServer::folder>("folder")};
};
template <>
struct json::Describe<shell_messages::ServerStatuses> {
    static constexpr std::string_view name = "ServerStatuses";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServerStatuses::servers>("servers", json::defaulted)};
};

template <>
struct json::Describe<shell_messages::TailscaleCheck> {
    static constexpr std::string_view name = "TailscaleCheck";
    static constexpr std::array fields = {
        json::field<&shell_messages::TailscaleCheck::read_token>("read_token", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::TailscaleRefresh> {
    static constexpr std::string_view name = "TailscaleRefresh";
    static constexpr std::array fields = {json::field<&shell_messages::TailscaleRefresh::device>("device"),
                                          json::field<&shell_messages::TailscaleRefresh::address>("address"),
                                          json::field<&shell_messages::TailscaleRefresh::port>("port")};
};
template <>
struct json::Describe<shell_messages::TailscaleInvite> {
    static constexpr std::string_view name = "TailscaleInvite";
    static constexpr std::array fields = {json::field<&shell_messages::TailscaleInvite::device>("device"),
                                          json::field<&shell_messages::TailscaleInvite::email>("email")};
};
template <>
struct json::Describe<shell_messages::TailscaleWithdraw> {
    static constexpr std::string_view name = "TailscaleWithdraw";
    static constexpr std::array fields = {json::field<&shell_messages::TailscaleWithdraw::invite>("invite")};
};
template <>
struct json::Describe<shell_messages::TailscaleAccessChange> {
    static constexpr std::string_view name = "TailscaleAccessChange";
    static constexpr std::array fields = {
        json::field<&shell_messages::TailscaleAccessChange::address>("address"),
        json::field<&shell_messages::TailscaleAccessChange::port>("port"),
        json::field<&shell_messages::TailscaleAccessChange::limit>("limit", json::defaulted),
        json::field<&shell_messages::TailscaleAccessChange::policy>("policy"),
        json::field<&shell_messages::TailscaleAccessChange::etag>("etag")};
};
template <>
struct json::Describe<shell_messages::TailscaleTokenSave> {
    static constexpr std::string_view name = "TailscaleTokenSave";
    static constexpr std::array fields = {json::field<&shell_messages::TailscaleTokenSave::token>("token")};
};
template <>
struct json::Describe<shell_messages::TailscaleTokenForget> {
    static constexpr std::string_view name = "TailscaleTokenForget";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};

template <>
struct json::Describe<shell_messages::GithubAsk> {
    static constexpr std::string_view name = "GithubAsk";
    static constexpr std::array fields = {json::field<&shell_messages::GithubAsk::text>("text", json::defaulted),
                                          json::field<&shell_messages::GithubAsk::mod_id>("mod_id"),
                                          json::field<&shell_messages::GithubAsk::instance>("instance")};
};
template <>
struct json::Describe<shell_messages::GithubInstall> {
    // `all` is written only when it is set, as the window always wrote it.
    static constexpr json::FieldOptions when_set{json::Presence::Defaulted, false, json::Write::NotDefault};
    static constexpr std::string_view name = "GithubInstall";
    static constexpr std::array fields = {json::field<&shell_messages::GithubInstall::repo>("repo"),
                                          json::field<&shell_messages::GithubInstall::instance>("instance"),
                                          json::field<&shell_messages::GithubInstall::mod_id>("mod_id"),
                                          json::field<&shell_messages::GithubInstall::all>("all", when_set),
                                          json::field<&shell_messages::GithubInstall::bundles>("bundles", when_set)};
};
