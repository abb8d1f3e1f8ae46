// The requests of the window's background jobs over content and instances:
// the browser's searches, pages, pictures, installs and checks, the
// palette's registry search, the native build, the modpack import and port,
// an instance's export and trash, and the files dropped on the window. Each
// names its job; the window writes it with `start_job` and the program reads
// the same record, so a misspelt member does not compile on either side. On
// the wire they stay the objects the jobs have always read: a member the
// window may leave out is optional (absent, not null).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/sources.hpp"
#include "installed/entries.hpp"
#include "json/record.hpp"
#include "shell_messages/picture_file.hpp"

namespace shell_messages {

// A page of a source's search; `generation` is echoed so the window drops
// the answers of a search a newer one replaced.
struct ContentSearch {
    static constexpr std::string_view job = "content-search";
    std::uint64_t generation = 0;
    content::ModSearch search;
    content::SourceId source = content::SourceId::Modrinth;
    std::optional<std::string> instance = std::nullopt;
};

// The command palette's few registry mods for what is typed.
struct PaletteSearch {
    static constexpr std::string_view job = "palette-search";
    std::uint64_t generation = 0;
    std::string query;
};

// One project into an instance (none named: the selected one); a data pack
// goes into `world`; `everything` takes versions for other games too.
struct ContentInstall {
    static constexpr std::string_view job = "content-install";
    std::string project;
    content::SourceId source = content::SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
    std::optional<std::string> instance = std::nullopt;
    std::optional<std::string> world = std::nullopt;
    bool everything = false;
};

// An item with an update; its title names it in the outcome's sentence.
struct UpdateItem {
    std::string project;
    content::SourceId source = content::SourceId::Modrinth;
    std::string title;
};
struct ContentUpdateAll {
    static constexpr std::string_view job = "content-update-all";
    std::vector<UpdateItem> items;
    std::optional<std::string> instance = std::nullopt;
};

// The jobs over one instance's content (none named: the selected one): what
// has updates, what the registry revoked, and the automatic update (none
// named: every instance).
struct ContentUpdateCheck {
    static constexpr std::string_view job = "content-update-check";
    std::optional<std::string> instance = std::nullopt;
};
struct ContentRevocations {
    static constexpr std::string_view job = "content-revocations";
    std::optional<std::string> instance = std::nullopt;
};
struct ContentAutoUpdate {
    static constexpr std::string_view job = "content-auto-update";
    std::optional<std::string> instance = std::nullopt;
};

// A project page's text and versions, of the project as the result list had
// it (`hit`), so the source is not asked for it again; a request that names
// only its id has it looked up.
struct ContentProject {
    static constexpr std::string_view job = "content-project";
    content::SourceId source = content::SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
    std::string project;
    std::optional<content::ModrinthHit> hit = std::nullopt;
};

// A source's filter choices for a kind of content.
struct ContentFacets {
    static constexpr std::string_view job = "content-facets";
    content::SourceId source = content::SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
};

// Which version of each Java mod the game could port, for the instance searched.
struct PortItem {
    content::SourceId source = content::SourceId::Modrinth;
    std::string project;
};
struct ContentPortChecks {
    static constexpr std::string_view job = "content-port-checks";
    std::vector<PortItem> projects;
    bool everything = false;
    std::optional<std::string> instance = std::nullopt;
};

// A project picture at a size, fetched into the picture cache.
struct ContentPicture {
    static constexpr std::string_view job = "content-picture";
    std::string url;
    std::uint32_t size = 0;
};

// The picture cache's copy of a picture at a size, looked up on the window's
// thread (a file's status only): the file when there is one, and whether it
// is over a week old.
struct CachedPictureReply {
    std::optional<PictureFile> file = std::nullopt;
    bool stale = false;
};
struct CachedPicture {
    static constexpr std::string_view call = "cached-picture";
    using Reply = CachedPictureReply;
    std::string url;
    std::uint32_t size = 0;
};

// The icons of installed Modrinth mods, by their project ids.
struct ContentProjectIcons {
    static constexpr std::string_view job = "content-project-icons";
    std::vector<std::string> projects;
};

// The start of the selected instance's native build decided (build.log
// begun, its base and mods found) before it runs; `base` is the version
// "Rebuild on" asked for. Answered by one NativeStartDecided.
struct NativeBuildStart {
    static constexpr std::string_view job = "native-build-start";
    std::optional<std::string> base = std::nullopt;
};
// The native build of an instance's mods (none named: the selected one) on
// `base` (none: the selected build), with the profile's number.
struct NativeBuild {
    static constexpr std::string_view job = "native-build";
    std::optional<std::string> instance = std::nullopt;
    std::optional<std::string> base = std::nullopt;
    bool allow_version_mismatch = false;
    bool ignore_pins = false;
    std::optional<std::uint8_t> profile = std::nullopt;
};

// A modpack file imported as a port.
struct PackImport {
    static constexpr std::string_view job = "pack-import";
    std::string path;
};
// An imported pack's folder ported, with the player's folder of jars if chosen.
struct PackPort {
    static constexpr std::string_view job = "pack-port";
    std::string folder;
    std::optional<std::string> jars = std::nullopt;
};

// An instance by its listed id exported as "mrpack" or "zip" with the worlds
// named by their folders; `opening` is the panel's, echoed in the answer.
struct ExportInstance {
    static constexpr std::string_view job = "export-instance";
    std::string instance;
    std::string format;
    std::vector<std::string> worlds;
    std::uint64_t opening = 0;
};

// The files dropped on the window, imported in the order dropped.
struct ImportDroppedFiles {
    static constexpr std::string_view job = "import-dropped-files";
    std::vector<std::string> paths;
};

// An instance by its listed id to the trash; `name` is the one shown.
struct TrashInstance {
    static constexpr std::string_view job = "trash-instance";
    std::string instance;
    std::string name;
};

}  // namespace shell_messages

// Required fields are those every window that ever sent the job wrote; the
// rest may be left out, as the hand-built objects could.
template <>
struct json::Describe<shell_messages::ContentSearch> {
    using R = shell_messages::ContentSearch;
    static constexpr std::string_view name = "ContentSearch";
    static constexpr std::array fields = {json::field<&R::generation>("generation"), json::field<&R::search>("search"),
                                          json::field<&R::source>("source"), json::field<&R::instance>("instance")};
};
template <>
struct json::Describe<shell_messages::PaletteSearch> {
    using R = shell_messages::PaletteSearch;
    static constexpr std::string_view name = "PaletteSearch";
    static constexpr std::array fields = {json::field<&R::generation>("generation"), json::field<&R::query>("query")};
};
template <>
struct json::Describe<shell_messages::ContentInstall> {
    using R = shell_messages::ContentInstall;
    static constexpr std::string_view name = "ContentInstall";
    static constexpr std::array fields = {json::field<&R::project>("project"),
                                          json::field<&R::source>("source"),
                                          json::field<&R::kind>("kind", json::defaulted),
                                          json::field<&R::instance>("instance"),
                                          json::field<&R::world>("world"),
                                          json::field<&R::everything>("everything", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::UpdateItem> {
    using R = shell_messages::UpdateItem;
    static constexpr std::string_view name = "UpdateItem";
    static constexpr std::array fields = {json::field<&R::project>("project"), json::field<&R::source>("source"),
                                          json::field<&R::title>("title", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ContentUpdateAll> {
    using R = shell_messages::ContentUpdateAll;
    static constexpr std::string_view name = "ContentUpdateAll";
    static constexpr std::array fields = {json::field<&R::items>("items", json::defaulted),
                                          json::field<&R::instance>("instance")};
};
template <>
struct json::Describe<shell_messages::ContentUpdateCheck> {
    static constexpr std::string_view name = "ContentUpdateCheck";
    static constexpr std::array fields = {json::field<&shell_messages::ContentUpdateCheck::instance>("instance")};
};
template <>
struct json::Describe<shell_messages::ContentRevocations> {
    static constexpr std::string_view name = "ContentRevocations";
    static constexpr std::array fields = {json::field<&shell_messages::ContentRevocations::instance>("instance")};
};
template <>
struct json::Describe<shell_messages::ContentAutoUpdate> {
    static constexpr std::string_view name = "ContentAutoUpdate";
    static constexpr std::array fields = {json::field<&shell_messages::ContentAutoUpdate::instance>("instance")};
};
template <>
struct json::Describe<shell_messages::ContentProject> {
    using R = shell_messages::ContentProject;
    static constexpr std::string_view name = "ContentProject";
    static constexpr std::array fields = {json::field<&R::source>("source"),
                                          json::field<&R::kind>("kind", json::defaulted),
                                          json::field<&R::project>("project"), json::field<&R::hit>("hit")};
};
template <>
struct json::Describe<shell_messages::ContentFacets> {
    using R = shell_messages::ContentFacets;
    static constexpr std::string_view name = "ContentFacets";
    static constexpr std::array fields = {json::field<&R::source>("source"),
                                          json::field<&R::kind>("kind", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PortItem> {
    using R = shell_messages::PortItem;
    static constexpr std::string_view name = "PortItem";
    static constexpr std::array fields = {json::field<&R::source>("source"), json::field<&R::project>("project")};
};
template <>
struct json::Describe<shell_messages::ContentPortChecks> {
    using R = shell_messages::ContentPortChecks;
    static constexpr std::string_view name = "ContentPortChecks";
    static constexpr std::array fields = {json::field<&R::projects>("projects", json::defaulted),
                                          json::field<&R::everything>("everything", json::defaulted),
                                          json::field<&R::instance>("instance")};
};
template <>
struct json::Describe<shell_messages::ContentPicture> {
    using R = shell_messages::ContentPicture;
    static constexpr std::string_view name = "ContentPicture";
    static constexpr std::array fields = {json::field<&R::url>("url"), json::field<&R::size>("size")};
};
template <>
struct json::Describe<shell_messages::CachedPicture> {
    using R = shell_messages::CachedPicture;
    static constexpr std::string_view name = "CachedPicture";
    static constexpr std::array fields = {json::field<&R::url>("url"), json::field<&R::size>("size")};
};
template <>
struct json::Describe<shell_messages::CachedPictureReply> {
    using R = shell_messages::CachedPictureReply;
    static constexpr std::string_view name = "CachedPictureReply";
    static constexpr std::array fields = {json::field<&R::file>("file"), json::field<&R::stale>("stale", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ContentProjectIcons> {
    static constexpr std::string_view name = "ContentProjectIcons";
    static constexpr std::array fields = {
        json::field<&shell_messages::ContentProjectIcons::projects>("projects", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::NativeBuild> {
    using R = shell_messages::NativeBuild;
    static constexpr std::string_view name = "NativeBuild";
    static constexpr std::array fields = {
        json::field<&R::instance>("instance"), json::field<&R::base>("base"),
        json::field<&R::allow_version_mismatch>("allow_version_mismatch", json::defaulted),
        json::field<&R::ignore_pins>("ignore_pins", json::defaulted), json::field<&R::profile>("profile")};
};
template <>
struct json::Describe<shell_messages::NativeBuildStart> {
    static constexpr std::string_view name = "NativeBuildStart";
    static constexpr std::array fields = {json::field<&shell_messages::NativeBuildStart::base>("base")};
};
template <>
struct json::Describe<shell_messages::PackImport> {
    static constexpr std::string_view name = "PackImport";
    static constexpr std::array fields = {json::field<&shell_messages::PackImport::path>("path")};
};
template <>
struct json::Describe<shell_messages::PackPort> {
    using R = shell_messages::PackPort;
    static constexpr std::string_view name = "PackPort";
    static constexpr std::array fields = {json::field<&R::folder>("folder"), json::field<&R::jars>("jars")};
};
template <>
struct json::Describe<shell_messages::ExportInstance> {
    using R = shell_messages::ExportInstance;
    static constexpr std::string_view name = "ExportInstance";
    static constexpr std::array fields = {
        json::field<&R::instance>("instance", json::defaulted), json::field<&R::format>("format", json::defaulted),
        json::field<&R::worlds>("worlds", json::defaulted), json::field<&R::opening>("opening", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ImportDroppedFiles> {
    static constexpr std::string_view name = "ImportDroppedFiles";
    static constexpr std::array fields = {
        json::field<&shell_messages::ImportDroppedFiles::paths>("paths", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::TrashInstance> {
    using R = shell_messages::TrashInstance;
    static constexpr std::string_view name = "TrashInstance";
    static constexpr std::array fields = {json::field<&R::instance>("instance", json::defaulted),
                                          json::field<&R::name>("name", json::defaulted)};
};
