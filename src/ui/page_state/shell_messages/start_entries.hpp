// The start record's own entries beside its named calls, as records: the
// lists the pages reload, a listed pack's removal and a game's start. On the
// wire they stay the objects those entries have always exchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"
#include "json/value.hpp"
#include "shell_messages/startup_calls.hpp"

namespace shell_messages {

// An imported port: its folder's name, the title shown, its folder.
struct PortListing {
    std::string name;
    std::string title;
    std::string dir;
    // The pack's loader as its record writes it ("NeoForge"), for its mark.
    std::string loader;
};
// A modpack installed in the game's home.
struct HomePackListing {
    std::string id;
    std::string name;
    std::string version;
    std::string folder;
};
// An instance as the pages list it: `kind` is the instances' own word for it,
// `last_played` seconds since 1970; `java` and `icon` the instance's Java
// Edition part and icon as their own records write them, read by those records.
struct InstanceListing {
    std::string id;
    std::string name;
    std::string kind;
    std::string path;
    std::string folder;
    std::optional<std::string> group = std::nullopt;
    std::optional<std::string> version = std::nullopt;
    std::uint64_t played_secs = 0;
    std::optional<std::uint64_t> last_played = std::nullopt;
    std::optional<json::Value> java = std::nullopt;
    std::optional<json::Value> icon = std::nullopt;
};
// The lists the program reads now, for a reload of the pages.
struct WindowLists {
    std::vector<PortListing> ports;
    std::vector<HomePackListing> home_packs;
    std::vector<InstanceListing> instances;
};

enum class ListedPackKind : std::uint8_t { Port, Home };
// A listed port or home pack removed by its folder.
struct PackRemoval {
    ListedPackKind kind = ListedPackKind::Port;
    std::string folder;
};

// A game started through the play service; a field left out leaves that
// choice to the service.
struct PlayCall {
    std::optional<std::string> instance = std::nullopt;
    std::optional<std::string> version = std::nullopt;
    std::optional<std::string> world = std::nullopt;
    std::optional<std::string> server = std::nullopt;
    std::optional<std::string> account = std::nullopt;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::PortListing> {
    using R = shell_messages::PortListing;
    static constexpr std::string_view name = "PortListing";
    static constexpr std::array fields = {json::field<&R::name>("name", json::defaulted),
                                          json::field<&R::title>("title", json::defaulted),
                                          json::field<&R::dir>("dir", json::defaulted),
                                          json::field<&R::loader>("loader", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomePackListing> {
    using R = shell_messages::HomePackListing;
    static constexpr std::string_view name = "HomePackListing";
    static constexpr std::array fields = {
        json::field<&R::id>("id", json::defaulted), json::field<&R::name>("name", json::defaulted),
        json::field<&R::version>("version", json::defaulted), json::field<&R::folder>("folder", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstanceListing> {
    using R = shell_messages::InstanceListing;
    static constexpr std::string_view name = "InstanceListing";
    static constexpr std::array fields = {
        json::field<&R::id>("id", json::defaulted),
        json::field<&R::name>("name", json::defaulted),
        json::field<&R::kind>("kind", json::defaulted),
        json::field<&R::path>("path", json::defaulted),
        json::field<&R::folder>("folder", json::defaulted),
        json::field<&R::group>("group", shell_messages::null_when_none),
        json::field<&R::version>("version", shell_messages::null_when_none),
        json::field<&R::played_secs>("played_secs", json::defaulted),
        json::field<&R::last_played>("last_played", shell_messages::null_when_none),
        json::field<&R::java>("java", shell_messages::null_when_none),
        json::field<&R::icon>("icon", shell_messages::null_when_none)};
};
template <>
struct json::Describe<shell_messages::WindowLists> {
    using R = shell_messages::WindowLists;
    static constexpr std::string_view name = "WindowLists";
    static constexpr std::array fields = {json::field<&R::ports>("ports", json::defaulted),
                                          json::field<&R::home_packs>("home_packs", json::defaulted),
                                          json::field<&R::instances>("instances", json::defaulted)};
};
template <>
struct json::EnumNames<shell_messages::ListedPackKind> {
    static constexpr std::array<std::string_view, 2> names = {"port", "home"};
};
template <>
struct json::Describe<shell_messages::PackRemoval> {
    using R = shell_messages::PackRemoval;
    static constexpr std::string_view name = "PackRemoval";
    static constexpr std::array fields = {json::field<&R::kind>("kind"), json::field<&R::folder>("folder")};
};
template <>
struct json::Describe<shell_messages::PlayCall> {
    using R = shell_messages::PlayCall;
    static constexpr std::string_view name = "PlayCall";
    static constexpr std::array fields = {json::field<&R::instance>("instance"), json::field<&R::version>("version"),
                                          json::field<&R::world>("world"), json::field<&R::server>("server"),
                                          json::field<&R::account>("account")};
};
