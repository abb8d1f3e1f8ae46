// The requests of the background jobs behind the home page's lists: a saved
// server's ping, add and removal, the console log shared and deleted again, a mod switched,
// the Mods tab read again and a world's backup, copy or removal. Each record
// names its job; on the wire it is the object these jobs have always been sent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.hpp"

namespace shell_messages {

// One address's status ping.
struct ServerPing {
    static constexpr std::string_view job = "server-ping";
    std::string address;
};
// The console's lines (`text`), else the game folder's latest log, scrubbed
// and uploaded; `folder` is the game data folder or an instance's.
struct ShareLog {
    static constexpr std::string_view job = "share-log";
    std::optional<std::string> text = std::nullopt;
    std::string folder;
};
// A shared log deleted with the token its upload gave.
struct UnshareLog {
    static constexpr std::string_view job = "unshare-log";
    std::string id;
    std::string token;
};
// Content the browser installed switched to the opposite of the state its
// files are in when the job reads them.
struct SwitchContent {
    static constexpr std::string_view job = "switch-content";
    std::string instance;
    std::string project;
};
// The Mods tab's rows read again; `generation` comes back with them, so an
// older reading that answers late is known.
struct ReadInstanceMods {
    static constexpr std::string_view job = "instance-mods";
    std::string instance;
    std::uint64_t generation = 0;
};
// The Worlds tab's rows listed off the window's thread; `generation` comes
// back with them, so a listing of an instance left is known.
struct ListWorlds {
    static constexpr std::string_view job = "home-worlds";
    std::string instance;
    std::uint64_t generation = 0;
};
// What the home page's tabs count for the instance, read off the window's
// thread; `generation` comes back with the counts, so a count of an instance
// left, or one a newer count replaced, is known.
struct CountHomeTabs {
    static constexpr std::string_view job = "home-tab-counts";
    std::string instance;
    bool mods = false;
    std::uint64_t generation = 0;
};
// The entries of the instance's screenshots folder counted off the window's
// thread for the folder menu; `generation` comes back with the count, so one
// an older ask answers late is known.
struct CountScreenshots {
    static constexpr std::string_view job = "home-screenshot-count";
    std::string instance;
    std::uint64_t generation = 0;
};
// The home page's screenshots listed off the window's thread; `generation`
// comes back with them, so a listing of an instance left is known.
struct ListHomeScreenshots {
    static constexpr std::string_view job = "home-screenshot-list";
    std::string instance;
    std::uint64_t generation = 0;
};
// The screenshot viewer's pictures of the instance named (none: the game's
// own data folder) listed off the window's thread, numbered the same way.
struct ListViewerScreenshots {
    static constexpr std::string_view job = "viewer-screenshot-list";
    std::optional<std::string> instance = std::nullopt;
    std::uint64_t generation = 0;
};
// The viewer's picture at `path` moved to the trash off the window's thread.
struct TrashViewerScreenshot {
    static constexpr std::string_view job = "viewer-screenshot-trash";
    std::optional<std::string> instance = std::nullopt;
    std::string path;
};
// The Multiplayer tab's saved servers read off the window's thread, the
// official server merged in first; `generation` comes back with them, so an
// older reading that answers late is known.
struct ReadSavedServers {
    static constexpr std::string_view job = "home-servers";
    std::string instance;
    std::uint64_t generation = 0;
};
// Home's edits of an instance's saved servers, made off the window's thread:
// a server added as typed, or the armed row removed from the list in
// `folder` when it still holds that very server.
struct AddSavedServer {
    static constexpr std::string_view job = "home-server-add";
    std::string instance;
    std::string name;
    std::string address;
};
struct RemoveSavedServer {
    static constexpr std::string_view job = "home-server-remove";
    std::string folder;
    std::uint64_t index = 0;
    std::string name;
    std::string address;
};
// A world of the instance, named by its folder, backed up (`action` 0),
// copied (1) or moved to the trash (2).
struct WorldAction {
    static constexpr std::string_view job = "world-action";
    std::string instance;
    std::string world;
    std::uint64_t action = 0;
};

}  // namespace shell_messages

// Every field may be left out, as the jobs always read them: a missing text
// reads empty and the job says what is wrong.
template <>
struct json::Describe<shell_messages::ServerPing> {
    static constexpr std::string_view name = "ServerPing";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServerPing::address>("address", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ShareLog> {
    static constexpr std::string_view name = "ShareLog";
    static constexpr std::array fields = {json::field<&shell_messages::ShareLog::text>("text"),
                                          json::field<&shell_messages::ShareLog::folder>("folder", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::UnshareLog> {
    static constexpr std::string_view name = "UnshareLog";
    static constexpr std::array fields = {json::field<&shell_messages::UnshareLog::id>("id", json::defaulted),
                                          json::field<&shell_messages::UnshareLog::token>("token", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SwitchContent> {
    static constexpr std::string_view name = "SwitchContent";
    static constexpr std::array fields = {
        json::field<&shell_messages::SwitchContent::instance>("instance", json::defaulted),
        json::field<&shell_messages::SwitchContent::project>("project", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ListHomeScreenshots> {
    static constexpr std::string_view name = "ListHomeScreenshots";
    static constexpr std::array fields = {
        json::field<&shell_messages::ListHomeScreenshots::instance>("instance", json::defaulted),
        json::field<&shell_messages::ListHomeScreenshots::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ListViewerScreenshots> {
    static constexpr std::string_view name = "ListViewerScreenshots";
    static constexpr std::array fields = {
        json::field<&shell_messages::ListViewerScreenshots::instance>("instance", json::defaulted),
        json::field<&shell_messages::ListViewerScreenshots::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::TrashViewerScreenshot> {
    static constexpr std::string_view name = "TrashViewerScreenshot";
    static constexpr std::array fields = {
        json::field<&shell_messages::TrashViewerScreenshot::instance>("instance", json::defaulted),
        json::field<&shell_messages::TrashViewerScreenshot::path>("path", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::CountScreenshots> {
    static constexpr std::string_view name = "CountScreenshots";
    static constexpr std::array fields = {
        json::field<&shell_messages::CountScreenshots::instance>("instance", json::defaulted),
        json::field<&shell_messages::CountScreenshots::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ReadInstanceMods> {
    static constexpr std::string_view name = "ReadInstanceMods";
    static constexpr std::array fields = {
        json::field<&shell_messages::ReadInstanceMods::instance>("instance", json::defaulted),
        json::field<&shell_messages::ReadInstanceMods::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ListWorlds> {
    static constexpr std::string_view name = "ListWorlds";
    static constexpr std::array fields = {
        json::field<&shell_messages::ListWorlds::instance>("instance", json::defaulted),
        json::field<&shell_messages::ListWorlds::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::CountHomeTabs> {
    static constexpr std::string_view name = "CountHomeTabs";
    static constexpr std::array fields = {
        json::field<&shell_messages::CountHomeTabs::instance>("instance", json::defaulted),
        json::field<&shell_messages::CountHomeTabs::mods>("mods", json::defaulted),
        json::field<&shell_messages::CountHomeTabs::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ReadSavedServers> {
    static constexpr std::string_view name = "ReadSavedServers";
    static constexpr std::array fields = {
        json::field<&shell_messages::ReadSavedServers::instance>("instance", json::defaulted),
        json::field<&shell_messages::ReadSavedServers::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::AddSavedServer> {
    static constexpr std::string_view name = "AddSavedServer";
    static constexpr std::array fields = {
        json::field<&shell_messages::AddSavedServer::instance>("instance", json::defaulted),
        json::field<&shell_messages::AddSavedServer::name>("name", json::defaulted),
        json::field<&shell_messages::AddSavedServer::address>("address", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::RemoveSavedServer> {
    static constexpr std::string_view name = "RemoveSavedServer";
    static constexpr std::array fields = {
        json::field<&shell_messages::RemoveSavedServer::folder>("folder", json::defaulted),
        json::field<&shell_messages::RemoveSavedServer::index>("index", json::defaulted),
        json::field<&shell_messages::RemoveSavedServer::name>("name", json::defaulted),
        json::field<&shell_messages::RemoveSavedServer::address>("address", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WorldAction> {
    static constexpr std::string_view name = "WorldAction";
    static constexpr std::array fields = {
        json::field<&shell_messages::WorldAction::instance>("instance", json::defaulted),
        json::field<&shell_messages::WorldAction::world>("world", json::defaulted),
        json::field<&shell_messages::WorldAction::action>("action", json::defaulted)};
};
