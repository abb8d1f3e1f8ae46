// The modpacks section's calls: the imported ports, the registry packs
// installed as profiles of their own and whether a game can start, and a port
// or pack moved to the trash.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell_messages/call_done.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/codes.hpp"

namespace shell_messages {

// A port's mod; `plain` already in the player's words.
struct ListedPortRow {
    std::string key;
    std::string name;
    std::string class_;
    std::string tier;
    std::string license;
    std::string reason;
    std::string plain;
    shared_enums::PortStatus status = shared_enums::PortStatus::Ported;
};
// An imported port; `name` is its folder's name.
struct ListedPort {
    std::string name;
    std::string folder;
    std::string title;
    std::string summary;
    // What of the mods that need porting came over, in the player's words.
    std::vector<std::string> coverage;
    std::optional<std::string> jars;
    std::uint64_t carried = 0;
    std::vector<std::string> left_off;
    std::uint64_t mods_to_port = 0;
    std::uint64_t packs_ready = 0;
    std::uint64_t packs_listed = 0;
    std::vector<ListedPortRow> rows;
    // The version its Play starts, once that version is prepared; none: Play does nothing.
    std::optional<std::string> play_version;
    const std::string& label() const { return title.empty() ? name : title; }
};
struct ListedHomePack {
    std::string id;
    std::string name;
    std::string version;
    std::vector<std::string> mods;
    std::string folder;
    // As a port's.
    std::optional<std::string> play_version;
};

struct ModpacksReply {
    std::vector<ListedPort> ports;
    std::vector<ListedHomePack> home_packs;
};
struct Modpacks {
    static constexpr std::string_view call = "modpacks";
    using Reply = ModpacksReply;
};

// A port or home pack the program lists now, moved to the trash.
struct RemoveModpack {
    static constexpr std::string_view call = "remove-modpack";
    using Reply = Done;
    std::string folder;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::ListedPortRow> {
    using R = shell_messages::ListedPortRow;
    static constexpr std::string_view name = "ListedPortRow";
    static constexpr std::array fields = {
        json::field<&R::key>("key"),
        json::field<&R::name>("name", json::defaulted),
        json::field<&R::class_>("class", json::defaulted),
        json::field<&R::tier>("tier", json::defaulted),
        json::field<&R::license>("license", json::defaulted),
        json::field<&R::reason>("reason", json::defaulted),
        json::field<&R::plain>("plain", json::defaulted),
        json::field<&R::status>("status", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ListedPort> {
    using R = shell_messages::ListedPort;
    static constexpr std::string_view name = "ListedPort";
    static constexpr std::array fields = {
        json::field<&R::name>("name"),
        json::field<&R::folder>("folder"),
        json::field<&R::title>("title", json::defaulted),
        json::field<&R::summary>("summary", json::defaulted),
        json::field<&R::coverage>("coverage", json::defaulted),
        // Null when the port names no jars folder.
        json::field<&R::jars>("jars", {json::Presence::Optional, false, json::Write::Always}),
        json::field<&R::carried>("carried", json::defaulted),
        json::field<&R::left_off>("left_off", json::defaulted),
        json::field<&R::mods_to_port>("mods_to_port", json::defaulted),
        json::field<&R::packs_ready>("packs_ready", json::defaulted),
        json::field<&R::packs_listed>("packs_listed", json::defaulted),
        json::field<&R::rows>("rows", json::defaulted),
        json::field<&R::play_version>("play_version", {json::Presence::Optional, false, json::Write::Always})};
};
template <>
struct json::Describe<shell_messages::ListedHomePack> {
    using R = shell_messages::ListedHomePack;
    static constexpr std::string_view name = "ListedHomePack";
    static constexpr std::array fields = {
        json::field<&R::id>("id"), json::field<&R::name>("name", json::defaulted),
        json::field<&R::version>("version", json::defaulted), json::field<&R::mods>("mods", json::defaulted),
        json::field<&R::folder>("folder"),
        json::field<&R::play_version>("play_version", {json::Presence::Optional, false, json::Write::Always})};
};
template <>
struct json::Describe<shell_messages::ModpacksReply> {
    using R = shell_messages::ModpacksReply;
    static constexpr std::string_view name = "ModpacksReply";
    static constexpr std::array fields = {json::field<&R::ports>("ports", json::defaulted),
                                          json::field<&R::home_packs>("home_packs", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::Modpacks> {
    static constexpr std::string_view name = "Modpacks";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::RemoveModpack> {
    using R = shell_messages::RemoveModpack;
    static constexpr std::string_view name = "RemoveModpack";
    static constexpr std::array fields = {json::field<&R::folder>("folder")};
};
