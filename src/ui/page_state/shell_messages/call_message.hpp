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
#include "shell_messages/call_done.hpp"
#include "shell_messages/picture_file.hpp"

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
    // The folder they were listed from, whose changes make the list stale.
    std::string folder;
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

// An installed item of an instance as its Mods tab ("instance-mods") and the
// Mods page ("home-mods") list it. The two listings and their three kinds of
// row (what the browser installed, a native mod from GitHub, a bundle or jar
// put in by hand) each fill what they know; what a row does not know is left
// out on the wire. `switch_by` says how its switch works: "entry" through the
// switch job, "line" by its line of torvane-mods.txt, "file" by its name.
// `kind` and `source` are the numbers of `installed::Kind` and `content::SourceId`.
struct ModRow {
    std::string project;
    std::string title;
    std::optional<std::string> path = std::nullopt;
    std::optional<std::string> version = std::nullopt;
    std::optional<std::string> detail = std::nullopt;
    bool on = false;
    bool switchable = false;
    bool native = false;
    std::optional<std::string> switch_by = std::nullopt;
    std::optional<std::uint64_t> kind = std::nullopt;
    std::optional<std::uint64_t> source = std::nullopt;
    std::optional<std::string> source_name = std::nullopt;
    // Where it came from as the Mods page names it, only when that is known.
    std::optional<std::string> source_label = std::nullopt;
    std::optional<std::string> number = std::nullopt;
    std::optional<std::string> file = std::nullopt;
    std::optional<std::string> checksum = std::nullopt;
    std::optional<bool> dependency = std::nullopt;
    std::optional<std::string> verdict = std::nullopt;
    std::optional<std::vector<std::string>> skipped = std::nullopt;
    // A native mod from GitHub: its repository, the commit or tag it is at.
    bool github = false;
    std::optional<std::string> owner = std::nullopt;
    std::optional<std::string> repo = std::nullopt;
    std::optional<std::string> commit = std::nullopt;
    std::optional<std::string> tag = std::nullopt;
    std::optional<std::string> github_label = std::nullopt;
    std::optional<std::string> tree_url = std::nullopt;
    // A native bundle put in by hand, switched by its line and removed by its file.
    bool local = false;
    // The cached picture; else `icon_wanted` when its project's icon is
    // still to be fetched ("content-project-icons").
    std::optional<PictureFile> icon = std::nullopt;
    bool icon_wanted = false;
};

// The installed content of an instance as the Mods page lists it.
struct HomeModsReply {
    std::string folder;
    std::vector<ModRow> rows;
};
struct HomeMods {
    static constexpr std::string_view call = "home-mods";
    using Reply = HomeModsReply;
    std::string instance;
};

// The mods of an instance as its Mods tab lists them.
struct InstanceModsReply {
    std::string folder;
    bool java = false;
    std::vector<ModRow> rows;
};
struct InstanceMods {
    static constexpr std::string_view call = "instance-mods";
    using Reply = InstanceModsReply;
    std::string instance;
};

// A Java Edition instance's jar turned on or off by its name.
struct SwitchModFile {
    static constexpr std::string_view call = "switch-mod-file";
    using Reply = Done;
    std::string instance;
    std::string path;
    bool enabled = false;
};

// What the home page's tabs count for an instance; a count the program could
// not tell is left out, and the mods are counted only when asked.
struct TabCountsReply {
    std::optional<std::uint64_t> worlds = std::nullopt;
    std::optional<std::uint64_t> servers = std::nullopt;
    std::optional<std::uint64_t> packs = std::nullopt;
    std::optional<std::uint64_t> screenshots = std::nullopt;
    std::optional<std::uint64_t> mods = std::nullopt;
};
struct HomeTabCounts {
    static constexpr std::string_view call = "home-tab-counts";
    using Reply = TabCountsReply;
    std::string instance;
    bool mods = false;
};

// The entries of the instance's screenshots folder.
struct ScreenshotCountReply {
    std::uint64_t count = 0;
};
struct ScreenshotCount {
    static constexpr std::string_view call = "screenshot-count";
    using Reply = ScreenshotCountReply;
    std::string instance;
};

// A picture as the screenshot viewer shows it: `taken` is its local date and time.
struct PictureRow {
    std::string path;
    std::string name;
    std::string taken;
};
struct ScreenshotsReply {
    std::string folder;
    std::vector<PictureRow> pictures;
};
// The screenshots of the instance named, or of the game's own data folder
// when none is.
struct Screenshots {
    static constexpr std::string_view call = "screenshots";
    using Reply = ScreenshotsReply;
    std::optional<std::string> instance = std::nullopt;
};
// The reply names the file moved to the trash.
struct TrashedScreenshot {
    std::string name;
};
struct TrashScreenshot {
    static constexpr std::string_view call = "trash-screenshot";
    using Reply = TrashedScreenshot;
    std::optional<std::string> instance = std::nullopt;
    std::string path;
};

// A record as the JSON value the calls' channel carries.
template <class R>
json::Value value_of(const R& record) {
    return json::to_value(record);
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

// Starts the background job `Request` names through `start` (the window's
// job hook: the job's name and its request); the job answers over its channel.
template <class Request, class Start>
base::Result<void> start_job(const Start& start, const Request& request) {
    return start(Request::job, value_of(request));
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
        json::field<&shell_messages::HomeScreenshotsReply::screenshots>("screenshots", json::defaulted),
        json::field<&shell_messages::HomeScreenshotsReply::folder>("folder", json::defaulted)};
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

template <>
struct json::Describe<shell_messages::ModRow> {
    using R = shell_messages::ModRow;
    // A flag that is only ever set is written only when it is.
    static constexpr json::FieldOptions when_set{json::Presence::Defaulted, false, json::Write::NotDefault};
    static constexpr std::string_view name = "ModRow";
    static constexpr std::array fields = {json::field<&R::project>("project", json::defaulted),
                                          json::field<&R::title>("title", json::defaulted),
                                          json::field<&R::path>("path"),
                                          json::field<&R::version>("version"),
                                          json::field<&R::detail>("detail"),
                                          json::field<&R::on>("on", json::defaulted),
                                          json::field<&R::switchable>("switchable", json::defaulted),
                                          json::field<&R::native>("native", json::defaulted),
                                          json::field<&R::switch_by>("switch_by"),
                                          json::field<&R::kind>("kind"),
                                          json::field<&R::source>("source"),
                                          json::field<&R::source_name>("source_name"),
                                          json::field<&R::source_label>("source_label"),
                                          json::field<&R::number>("number"),
                                          json::field<&R::file>("file"),
                                          json::field<&R::checksum>("checksum"),
                                          json::field<&R::dependency>("dependency"),
                                          json::field<&R::verdict>("verdict"),
                                          json::field<&R::skipped>("skipped"),
                                          json::field<&R::github>("github", when_set),
                                          json::field<&R::owner>("owner"),
                                          json::field<&R::repo>("repo"),
                                          json::field<&R::commit>("commit"),
                                          json::field<&R::tag>("tag"),
                                          json::field<&R::github_label>("github_label"),
                                          json::field<&R::tree_url>("tree_url"),
                                          json::field<&R::local>("local", when_set),
                                          json::field<&R::icon>("icon"),
                                          json::field<&R::icon_wanted>("icon_wanted", when_set)};
};
template <>
struct json::Describe<shell_messages::HomeModsReply> {
    static constexpr std::string_view name = "HomeModsReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeModsReply::folder>("folder", json::defaulted),
        json::field<&shell_messages::HomeModsReply::rows>("rows", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomeMods> {
    static constexpr std::string_view name = "HomeMods";
    static constexpr std::array fields = {json::field<&shell_messages::HomeMods::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstanceModsReply> {
    static constexpr std::string_view name = "InstanceModsReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::InstanceModsReply::folder>("folder", json::defaulted),
        json::field<&shell_messages::InstanceModsReply::java>("java", json::defaulted),
        json::field<&shell_messages::InstanceModsReply::rows>("rows", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstanceMods> {
    static constexpr std::string_view name = "InstanceMods";
    static constexpr std::array fields = {
        json::field<&shell_messages::InstanceMods::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SwitchModFile> {
    static constexpr std::string_view name = "SwitchModFile";
    static constexpr std::array fields = {
        json::field<&shell_messages::SwitchModFile::instance>("instance", json::defaulted),
        json::field<&shell_messages::SwitchModFile::path>("path", json::defaulted),
        json::field<&shell_messages::SwitchModFile::enabled>("enabled", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::TabCountsReply> {
    using R = shell_messages::TabCountsReply;
    static constexpr std::string_view name = "TabCountsReply";
    static constexpr std::array fields = {json::field<&R::worlds>("worlds"), json::field<&R::servers>("servers"),
                                          json::field<&R::packs>("packs"), json::field<&R::screenshots>("screenshots"),
                                          json::field<&R::mods>("mods")};
};
template <>
struct json::Describe<shell_messages::HomeTabCounts> {
    static constexpr std::string_view name = "HomeTabCounts";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeTabCounts::instance>("instance", json::defaulted),
        json::field<&shell_messages::HomeTabCounts::mods>("mods", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ScreenshotCountReply> {
    static constexpr std::string_view name = "ScreenshotCountReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::ScreenshotCountReply::count>("count", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ScreenshotCount> {
    static constexpr std::string_view name = "ScreenshotCount";
    static constexpr std::array fields = {
        json::field<&shell_messages::ScreenshotCount::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PictureRow> {
    static constexpr std::string_view name = "PictureRow";
    static constexpr std::array fields = {json::field<&shell_messages::PictureRow::path>("path", json::defaulted),
                                          json::field<&shell_messages::PictureRow::name>("name", json::defaulted),
                                          json::field<&shell_messages::PictureRow::taken>("taken", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ScreenshotsReply> {
    static constexpr std::string_view name = "ScreenshotsReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::ScreenshotsReply::folder>("folder", json::defaulted),
        json::field<&shell_messages::ScreenshotsReply::pictures>("pictures", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::Screenshots> {
    static constexpr std::string_view name = "Screenshots";
    static constexpr std::array fields = {json::field<&shell_messages::Screenshots::instance>("instance")};
};
template <>
struct json::Describe<shell_messages::TrashedScreenshot> {
    static constexpr std::string_view name = "TrashedScreenshot";
    static constexpr std::array fields = {
        json::field<&shell_messages::TrashedScreenshot::name>("name", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::TrashScreenshot> {
    static constexpr std::string_view name = "TrashScreenshot";
    static constexpr std::array fields = {json::field<&shell_messages::TrashScreenshot::instance>("instance"),
                                          json::field<&shell_messages::TrashScreenshot::path>("path", json::defaulted)};
};
