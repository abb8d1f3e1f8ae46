// The window's named calls as records: each request carries its call's name
// and its reply's type, so the window writes and the program reads the same
// members, and a misspelt field does not compile. On the wire they stay the
// plain JSON objects the calls have always exchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/error.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/record.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"

namespace shell_messages {

// A saved server as the game's multiplayer list holds it; the icon is the
// list's base64 PNG, absent when the entry has none.
struct SavedServerRow {
    std::string name;
    std::string address;
    std::optional<std::string> icon = std::nullopt;
};

struct HomeServersReply {
    std::string folder;
    std::vector<SavedServerRow> servers;
};
// The instance's saved servers, the official server merged in first.
struct HomeServers {
    static constexpr std::string_view call = "home-servers";
    using Reply = HomeServersReply;
    std::string instance;
};

// A server added to the instance's list; the reply is the entry as saved.
struct AddServer {
    static constexpr std::string_view call = "add-server";
    using Reply = SavedServerRow;
    std::string instance;
    std::string name;
    std::string address;
};

// A screenshot of the instance, newest first.
struct ShotRow {
    std::string path;
    std::string name;
};
struct HomeScreenshotsReply {
    std::vector<ShotRow> screenshots;
};
struct HomeScreenshots {
    static constexpr std::string_view call = "home-screenshots";
    using Reply = HomeScreenshotsReply;
    std::string instance;
};

// A world of the instance, newest first: `folder` is its folder's own name,
// `last_played` seconds since 1970 and `size` bytes.
struct WorldRow {
    std::string folder;
    std::string path;
    std::string name;
    std::optional<std::string> version = std::nullopt;
    std::optional<std::string> icon = std::nullopt;
    std::string mode;
    std::uint64_t last_played = 0;
    std::uint64_t size = 0;
};
struct HomeWorldsReply {
    std::vector<WorldRow> worlds;
};
struct HomeWorlds {
    static constexpr std::string_view call = "home-worlds";
    using Reply = HomeWorldsReply;
    std::string instance;
};

// A resource ("resource") or shader ("shader") pack of the instance, with
// its own picture as base64 PNG when a row can take it.
struct PackRow {
    std::string kind;
    std::string file;
    std::string title;
    std::string description;
    bool on = false;
    std::optional<std::string> icon = std::nullopt;
};
struct HomePacksReply {
    std::vector<PackRow> packs;
};
struct HomePacks {
    static constexpr std::string_view call = "home-packs";
    using Reply = HomePacksReply;
    std::string instance;
};

// A pack's title after a change or an add.
struct PackTitle {
    std::string title;
};
// A pack switched on or off (`on` set), or moved to the trash (`remove` set).
struct ChangePack {
    static constexpr std::string_view call = "change-pack";
    using Reply = PackTitle;
    std::string instance;
    std::string kind;
    std::string file;
    std::optional<bool> on = std::nullopt;
    std::optional<bool> remove = std::nullopt;
};
// A pack file added to the instance, switched off.
struct AddPack {
    static constexpr std::string_view call = "add-pack";
    using Reply = PackTitle;
    std::string instance;
    std::string file;
};

// A data pack of a world; `path` is where it lies in the world's folder.
struct DatapackRow {
    std::string name;
    std::string path;
    std::string description;
    bool enabled = true;
};
struct WorldDatapacksReply {
    std::vector<DatapackRow> packs;
};
// A world's data packs, the world named by its folder in the instance.
struct WorldDatapacks {
    static constexpr std::string_view call = "world-datapacks";
    using Reply = WorldDatapacksReply;
    std::string instance;
    std::string world;
};
// A file checked and added to the world as a data pack; the reply is the pack.
struct AddDatapack {
    static constexpr std::string_view call = "add-datapack";
    using Reply = DatapackRow;
    std::string instance;
    std::string world;
    std::string file;
};
// The world's pack of that name moved to the trash; the reply is the pack.
struct TrashDatapack {
    static constexpr std::string_view call = "trash-datapack";
    using Reply = DatapackRow;
    std::string instance;
    std::string world;
    std::string name;
};

// A record as the JSON value the calls' channel carries.
template <class R>
json::Value value_of(const R& record) {
    auto parsed = json::parse(json::to_string(record));
    return parsed ? std::move(*parsed) : json::Value(json::Object{});
}

// Makes the call `Request` names through `through` (the window's erased
// call hook) and reads its reply.
template <class Request, class Through>
base::Result<typename Request::Reply> call(const Through& through, const Request& request) {
    TORVANE_TRY_ASSIGN(auto answer, through(Request::call, value_of(request)));
    auto reply = json::from_value<typename Request::Reply>(std::move(answer));
    if (!reply)
        return base::fail(fmt::format("the program's answer to {} does not read: {}", Request::call, reply.error().text()));
    return std::move(*reply);
}

}  // namespace shell_messages

// A request's fields may be left out, as the window's hand-built objects
// could: the handler then finds an empty text and says what is wrong.
template <>
struct json::Describe<shell_messages::SavedServerRow> {
    static constexpr std::string_view name = "SavedServerRow";
    static constexpr std::array fields = {json::field<&shell_messages::SavedServerRow::name>("name", json::defaulted),
                                          json::field<&shell_messages::SavedServerRow::address>("address", json::defaulted),
                                          json::field<&shell_messages::SavedServerRow::icon>("icon")};
};
template <>
struct json::Describe<shell_messages::HomeServersReply> {
    static constexpr std::string_view name = "HomeServersReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeServersReply::folder>("folder", json::defaulted),
        json::field<&shell_messages::HomeServersReply::servers>("servers", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomeServers> {
    static constexpr std::string_view name = "HomeServers";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeServers::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::AddServer> {
    static constexpr std::string_view name = "AddServer";
    static constexpr std::array fields = {
        json::field<&shell_messages::AddServer::instance>("instance", json::defaulted),
        json::field<&shell_messages::AddServer::name>("name", json::defaulted),
        json::field<&shell_messages::AddServer::address>("address", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ShotRow> {
    static constexpr std::string_view name = "ShotRow";
    static constexpr std::array fields = {json::field<&shell_messages::ShotRow::path>("path"),
                                          json::field<&shell_messages::ShotRow::name>("name")};
};
template <>
struct json::Describe<shell_messages::HomeScreenshotsReply> {
    static constexpr std::string_view name = "HomeScreenshotsReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeScreenshotsReply::screenshots>("screenshots", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomeScreenshots> {
    static constexpr std::string_view name = "HomeScreenshots";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeScreenshots::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WorldRow> {
    static constexpr std::string_view name = "WorldRow";
    static constexpr std::array fields = {
        json::field<&shell_messages::WorldRow::folder>("folder", json::defaulted),
        json::field<&shell_messages::WorldRow::path>("path", json::defaulted),
        json::field<&shell_messages::WorldRow::name>("name", json::defaulted),
        json::field<&shell_messages::WorldRow::version>("version"),
        json::field<&shell_messages::WorldRow::icon>("icon"),
        json::field<&shell_messages::WorldRow::mode>("mode", json::defaulted),
        json::field<&shell_messages::WorldRow::last_played>("last_played", json::defaulted),
        json::field<&shell_messages::WorldRow::size>("size", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomeWorldsReply> {
    static constexpr std::string_view name = "HomeWorldsReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeWorldsReply::worlds>("worlds", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomeWorlds> {
    static constexpr std::string_view name = "HomeWorlds";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeWorlds::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PackRow> {
    static constexpr std::string_view name = "PackRow";
    static constexpr std::array fields = {
        json::field<&shell_messages::PackRow::kind>("kind", json::defaulted),
        json::field<&shell_messages::PackRow::file>("file", json::defaulted),
        json::field<&shell_messages::PackRow::title>("title", json::defaulted),
        json::field<&shell_messages::PackRow::description>("description", json::defaulted),
        json::field<&shell_messages::PackRow::on>("on", json::defaulted),
        json::field<&shell_messages::PackRow::icon>("icon")};
};
template <>
struct json::Describe<shell_messages::HomePacksReply> {
    static constexpr std::string_view name = "HomePacksReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomePacksReply::packs>("packs", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomePacks> {
    static constexpr std::string_view name = "HomePacks";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomePacks::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PackTitle> {
    static constexpr std::string_view name = "PackTitle";
    static constexpr std::array fields = {json::field<&shell_messages::PackTitle::title>("title", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ChangePack> {
    static constexpr std::string_view name = "ChangePack";
    static constexpr std::array fields = {
        json::field<&shell_messages::ChangePack::instance>("instance", json::defaulted),
        json::field<&shell_messages::ChangePack::kind>("kind", json::defaulted),
        json::field<&shell_messages::ChangePack::file>("file", json::defaulted),
        json::field<&shell_messages::ChangePack::on>("on"),
        json::field<&shell_messages::ChangePack::remove>("remove")};
};
template <>
struct json::Describe<shell_messages::AddPack> {
    static constexpr std::string_view name = "AddPack";
    static constexpr std::array fields = {json::field<&shell_messages::AddPack::instance>("instance", json::defaulted),
                                          json::field<&shell_messages::AddPack::file>("file", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::DatapackRow> {
    static constexpr std::string_view name = "DatapackRow";
    static constexpr std::array fields = {
        json::field<&shell_messages::DatapackRow::name>("name", json::defaulted),
        json::field<&shell_messages::DatapackRow::path>("path", json::defaulted),
        json::field<&shell_messages::DatapackRow::description>("description", json::defaulted),
        json::field<&shell_messages::DatapackRow::enabled>("enabled", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WorldDatapacksReply> {
    static constexpr std::string_view name = "WorldDatapacksReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::WorldDatapacksReply::packs>("packs", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WorldDatapacks> {
    static constexpr std::string_view name = "WorldDatapacks";
    static constexpr std::array fields = {
        json::field<&shell_messages::WorldDatapacks::instance>("instance", json::defaulted),
        json::field<&shell_messages::WorldDatapacks::world>("world", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::AddDatapack> {
    static constexpr std::string_view name = "AddDatapack";
    static constexpr std::array fields = {
        json::field<&shell_messages::AddDatapack::instance>("instance", json::defaulted),
        json::field<&shell_messages::AddDatapack::world>("world", json::defaulted),
        json::field<&shell_messages::AddDatapack::file>("file", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::TrashDatapack> {
    static constexpr std::string_view name = "TrashDatapack";
    static constexpr std::array fields = {
        json::field<&shell_messages::TrashDatapack::instance>("instance", json::defaulted),
        json::field<&shell_messages::TrashDatapack::world>("world", json::defaulted),
        json::field<&shell_messages::TrashDatapack::name>("name", json::defaulted)};
};
