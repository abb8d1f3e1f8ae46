// The calls of saved and hosted servers: a saved server removed from an
// instance's list, a hosted server's player files and EULA, and the
// Tailscale app opened for sharing.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell_messages/call_done.hpp"
#include "shell_messages/call_message.hpp"

namespace shell_messages {

// The saved server the player armed for removal, found again by what it was
// (its name and address) should the running game have moved it from `index`.
struct RemoveServerReply {
    bool removed = false;
};
struct RemoveServer {
    static constexpr std::string_view call = "remove-server";
    using Reply = RemoveServerReply;
    std::string folder;
    std::uint64_t index = 0;
    std::string name;
    std::string address;
};

// A player of a hosted server's allow list; the uuid is empty when the file
// names none.
struct AllowedPlayer {
    std::string name;
    std::string uuid;
};
// A listed server's operators, allowed and banned players as its files hold
// them now, the faces (512 hexadecimal digits, empty when there is none) of
// the uuids asked for and of the allowed players, this computer's address on
// the local network, and the release of the launcher's own server programs.
struct ServerFactsReply {
    std::vector<std::string> ops;
    std::vector<AllowedPlayer> allowed;
    std::vector<std::string> banned;
    std::map<std::string, std::string> faces;
    std::optional<std::string> lan = std::nullopt;
    std::optional<std::string> runtime = std::nullopt;
};
struct ServerFacts {
    static constexpr std::string_view call = "server-facts";
    using Reply = ServerFactsReply;
    std::string folder;
    std::vector<std::string> uuids;
};

// "Open Tailscale": the desktop app started, or why it did not open.
struct TailscaleAppReply {
    std::optional<std::string> error = std::nullopt;
};
struct TailscaleApp {
    static constexpr std::string_view call = "tailscale-app";
    using Reply = TailscaleAppReply;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::RemoveServerReply> {
    static constexpr std::string_view name = "RemoveServerReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::RemoveServerReply::removed>("removed", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::RemoveServer> {
    static constexpr std::string_view name = "RemoveServer";
    static constexpr std::array fields = {
        json::field<&shell_messages::RemoveServer::folder>("folder", json::defaulted),
        json::field<&shell_messages::RemoveServer::index>("index", json::defaulted),
        json::field<&shell_messages::RemoveServer::name>("name", json::defaulted),
        json::field<&shell_messages::RemoveServer::address>("address", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::AllowedPlayer> {
    static constexpr std::string_view name = "AllowedPlayer";
    static constexpr std::array fields = {
        json::field<&shell_messages::AllowedPlayer::name>("name", json::defaulted),
        json::field<&shell_messages::AllowedPlayer::uuid>("uuid", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ServerFactsReply> {
    static constexpr std::string_view name = "ServerFactsReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServerFactsReply::ops>("ops", json::defaulted),
        json::field<&shell_messages::ServerFactsReply::allowed>("allowed", json::defaulted),
        json::field<&shell_messages::ServerFactsReply::banned>("banned", json::defaulted),
        json::field<&shell_messages::ServerFactsReply::faces>("faces", json::defaulted),
        json::field<&shell_messages::ServerFactsReply::lan>("lan"),
        json::field<&shell_messages::ServerFactsReply::runtime>("runtime")};
};
template <>
struct json::Describe<shell_messages::ServerFacts> {
    static constexpr std::string_view name = "ServerFacts";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServerFacts::folder>("folder", json::defaulted),
        json::field<&shell_messages::ServerFacts::uuids>("uuids", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::TailscaleAppReply> {
    static constexpr std::string_view name = "TailscaleAppReply";
    static constexpr std::array fields = {json::field<&shell_messages::TailscaleAppReply::error>("error")};
};
template <>
struct json::Describe<shell_messages::TailscaleApp> {
    static constexpr std::string_view name = "TailscaleApp";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
