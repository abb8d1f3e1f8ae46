// The content browser's channel: what its searches, installs and checks
// answer, and the command palette's registry search. Same envelope as the
// main channel's messages, on the "browser" channel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "content/sources.hpp"
#include "json/record.hpp"
#include "shell_messages/codes.hpp"
#include "shell_messages/picture_file.hpp"

namespace shell_messages {

inline constexpr std::string_view browser_channel = "browser";

// One page of a search, echoing the generation and offset it was asked with.
struct SearchResults {
    std::uint64_t generation = 0;
    std::uint64_t offset = 0;
    std::vector<content::ModrinthHit> hits;
    std::optional<std::string> error;
    // Searched for a Java Edition instance, whose mods need no port check.
    bool java = false;
    // The registry projects its index lists as native mods, whose first
    // install waits for the player to read the native-mod notice.
    std::vector<std::string> native = {};
    // The registry projects its index lists as the game project's own, the
    // only ones shown as from Torvane.
    std::vector<std::string> official = {};
};
// The registry's trust notes of a search's projects; follows its results.
struct ProjectNotes {
    std::string id;
    std::vector<std::string> notes;
};
struct TrustNotes {
    std::vector<ProjectNotes> projects;
};
// The registry's ratings of a search's projects, once it could load them;
// a project it has none for is not rated yet. Follows the trust notes.
struct ProjectRating {
    std::string id;
    bool rated = false;
    std::uint64_t count = 0;
    double average = 0;
};
struct Ratings {
    std::vector<ProjectRating> projects;
};
struct InstallProgress {
    std::string text;
    float fraction = 0;
};
// The install's one end: its sentence, and whether a modpack was being
// installed (the instance lists then change).
struct InstallDone {
    bool failed = false;
    std::string sentence;
    bool modpack = false;
};
// The newer version of an installed entry, by its source and project.
struct FoundUpdate {
    content::SourceId source = content::SourceId::Modrinth;
    std::string project;
    std::string version;
};
// Every update found; an empty list clears an earlier one.
struct UpdatesFound {
    std::vector<FoundUpdate> updates;
};
// Registry content taken down and turned off, one sentence each.
struct RevokedTurnedOff {
    std::vector<std::string> lines;
};
// The command palette's registry mods; empty when the registry did not answer.
struct PaletteResults {
    std::uint64_t generation = 0;
    std::vector<content::ModrinthHit> hits;
    // Those its index lists as native mods, as a search's `native`.
    std::vector<std::string> native = {};
};

// The project page's answers, each naming the project (or source) it is for:
// the project's text, its versions and a source's filter choices.
struct ProjectText {
    content::SourceId source = content::SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
    std::string project;
    std::optional<content::ModrinthDetails> details;
    std::optional<std::string> error;
};
struct ProjectVersions {
    content::SourceId source = content::SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
    std::string project;
    std::vector<content::ModrinthVersion> versions;
    std::optional<std::string> error;
    // A mod's versions: the verdict of the port check stored for each one's
    // primary file, none where none is.
    std::vector<std::optional<shared_enums::CheckVerdict>> verdicts = {};
};
struct SourceFacets {
    content::SourceId source = content::SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
    std::optional<content::FilterChoices> choices;
    std::optional<std::string> error;
};

// A Java mod's port check: the version the game can port, or why none; with
// `failed` the check itself could not be made and `error` says why, so
// nothing is known of whether it runs.
struct PortVerdict {
    content::SourceId source = content::SourceId::Modrinth;
    std::string project;
    std::optional<std::string> version;
    std::optional<std::string> error;
    bool failed = false;
    // The check of the version that ports: it runs only in part, what carries
    // over and what does not.
    bool partly = false;
    std::vector<std::string> ports = {};
    std::vector<std::string> skipped = {};
};

// What the searched instance holds of each project of a search page: the
// installed version, or none (so a project removed since is no longer shown
// as held). A project is held when an entry has its source and its id.
struct HeldVersion {
    std::string version;
    std::string number;
};
struct HeldProject {
    std::string project;
    std::optional<HeldVersion> held;
    content::SourceId source = content::SourceId::Torvane;
};
struct RegistryInstalled {
    std::vector<HeldProject> projects;
};

// A version of a Java mod the game can port, for the project page of that
// mod; it comes before the project's `PortVerdict`.
struct VersionPort {
    content::SourceId source = content::SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
    std::string project;
    std::string version;
};

// A project's picture (an icon or a gallery picture) at the size the page
// shows it: the cached PNG, or why it could not be had.
struct ProjectPicture {
    std::string url;
    std::uint32_t size = 0;
    std::optional<PictureFile> file;
    std::optional<std::string> error;
};

// The automatic update of registry content: the instances whose content
// it changed and what the player is told.
struct AutoUpdated {
    std::vector<std::string> instances;
    std::vector<std::string> lines;
};

// The installed Modrinth projects whose icons were just cached: the lists of
// installed items are read again to show them.
struct ProjectIcons {
    std::vector<std::string> projects;
};

using BrowserMessage = std::variant<SearchResults, TrustNotes, InstallProgress, InstallDone, UpdatesFound,
                                    RevokedTurnedOff, PaletteResults, ProjectText, ProjectVersions, SourceFacets,
                                    PortVerdict, RegistryInstalled, VersionPort, AutoUpdated, ProjectPicture, Ratings,
                                    ProjectIcons>;

std::string_view kind_name(const BrowserMessage& message);
std::string encode(const BrowserMessage& message);
base::Result<BrowserMessage> decode_browser(std::string_view json);

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::SearchResults> {
    static constexpr std::string_view name = "SearchResults";
    static constexpr std::array fields = {json::field<&shell_messages::SearchResults::generation>("generation"),
                                          json::field<&shell_messages::SearchResults::offset>("offset"),
                                          json::field<&shell_messages::SearchResults::hits>("hits", json::defaulted),
                                          json::field<&shell_messages::SearchResults::error>("error"),
                                          json::field<&shell_messages::SearchResults::java>("java", json::defaulted),
                                          json::field<&shell_messages::SearchResults::native>("native",
                                                                                              json::defaulted),
                                          json::field<&shell_messages::SearchResults::official>("official",
                                                                                                json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ProjectNotes> {
    static constexpr std::string_view name = "ProjectNotes";
    static constexpr std::array fields = {json::field<&shell_messages::ProjectNotes::id>("id"),
                                          json::field<&shell_messages::ProjectNotes::notes>("notes", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::TrustNotes> {
    static constexpr std::string_view name = "TrustNotes";
    static constexpr std::array fields = {
        json::field<&shell_messages::TrustNotes::projects>("projects", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ProjectRating> {
    static constexpr std::string_view name = "ProjectRating";
    static constexpr std::array fields = {json::field<&shell_messages::ProjectRating::id>("id"),
                                          json::field<&shell_messages::ProjectRating::rated>("rated", json::defaulted),
                                          json::field<&shell_messages::ProjectRating::count>("count", json::defaulted),
                                          json::field<&shell_messages::ProjectRating::average>("average",
                                                                                               json::defaulted)};
};
template <>
struct json::Describe<shell_messages::Ratings> {
    static constexpr std::string_view name = "Ratings";
    static constexpr std::array fields = {json::field<&shell_messages::Ratings::projects>("projects", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstallProgress> {
    static constexpr std::string_view name = "InstallProgress";
    static constexpr std::array fields = {json::field<&shell_messages::InstallProgress::text>("text"),
                                          json::field<&shell_messages::InstallProgress::fraction>("fraction")};
};
template <>
struct json::Describe<shell_messages::InstallDone> {
    static constexpr std::string_view name = "InstallDone";
    static constexpr std::array fields = {json::field<&shell_messages::InstallDone::failed>("failed"),
                                          json::field<&shell_messages::InstallDone::sentence>("sentence"),
                                          json::field<&shell_messages::InstallDone::modpack>("modpack")};
};
template <>
struct json::Describe<shell_messages::FoundUpdate> {
    static constexpr std::string_view name = "FoundUpdate";
    static constexpr std::array fields = {json::field<&shell_messages::FoundUpdate::source>("source"),
                                          json::field<&shell_messages::FoundUpdate::project>("project"),
                                          json::field<&shell_messages::FoundUpdate::version>("version")};
};
template <>
struct json::Describe<shell_messages::UpdatesFound> {
    static constexpr std::string_view name = "UpdatesFound";
    static constexpr std::array fields = {
        json::field<&shell_messages::UpdatesFound::updates>("updates", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::RevokedTurnedOff> {
    static constexpr std::string_view name = "RevokedTurnedOff";
    static constexpr std::array fields = {
        json::field<&shell_messages::RevokedTurnedOff::lines>("lines", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PaletteResults> {
    static constexpr std::string_view name = "PaletteResults";
    static constexpr std::array fields = {json::field<&shell_messages::PaletteResults::generation>("generation"),
                                          json::field<&shell_messages::PaletteResults::hits>("hits", json::defaulted),
                                          json::field<&shell_messages::PaletteResults::native>("native", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ProjectText> {
    static constexpr std::string_view name = "ProjectText";
    static constexpr std::array fields = {json::field<&shell_messages::ProjectText::source>("source"),
                                          json::field<&shell_messages::ProjectText::kind>("kind"),
                                          json::field<&shell_messages::ProjectText::project>("project"),
                                          json::field<&shell_messages::ProjectText::details>("details"),
                                          json::field<&shell_messages::ProjectText::error>("error")};
};
template <>
struct json::Describe<shell_messages::ProjectVersions> {
    static constexpr std::string_view name = "ProjectVersions";
    static constexpr std::array fields = {
        json::field<&shell_messages::ProjectVersions::source>("source"),
        json::field<&shell_messages::ProjectVersions::kind>("kind"),
        json::field<&shell_messages::ProjectVersions::project>("project"),
        json::field<&shell_messages::ProjectVersions::versions>("versions", json::defaulted),
        json::field<&shell_messages::ProjectVersions::error>("error"),
        json::field<&shell_messages::ProjectVersions::verdicts>("verdicts", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SourceFacets> {
    static constexpr std::string_view name = "SourceFacets";
    static constexpr std::array fields = {json::field<&shell_messages::SourceFacets::source>("source"),
                                          json::field<&shell_messages::SourceFacets::kind>("kind"),
                                          json::field<&shell_messages::SourceFacets::choices>("choices"),
                                          json::field<&shell_messages::SourceFacets::error>("error")};
};
template <>
struct json::Describe<shell_messages::PortVerdict> {
    static constexpr std::string_view name = "PortVerdict";
    static constexpr std::array fields = {json::field<&shell_messages::PortVerdict::source>("source"),
                                          json::field<&shell_messages::PortVerdict::project>("project"),
                                          json::field<&shell_messages::PortVerdict::version>("version"),
                                          json::field<&shell_messages::PortVerdict::error>("error"),
                                          json::field<&shell_messages::PortVerdict::failed>("failed", json::defaulted),
                                          json::field<&shell_messages::PortVerdict::partly>("partly", json::defaulted),
                                          json::field<&shell_messages::PortVerdict::ports>("ports", json::defaulted),
                                          json::field<&shell_messages::PortVerdict::skipped>("skipped",
                                                                                             json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HeldVersion> {
    static constexpr std::string_view name = "HeldVersion";
    static constexpr std::array fields = {json::field<&shell_messages::HeldVersion::version>("version"),
                                          json::field<&shell_messages::HeldVersion::number>("number")};
};
template <>
struct json::Describe<shell_messages::HeldProject> {
    static constexpr std::string_view name = "HeldProject";
    static constexpr std::array fields = {json::field<&shell_messages::HeldProject::project>("project"),
                                          json::field<&shell_messages::HeldProject::held>("held"),
                                          json::field<&shell_messages::HeldProject::source>("source", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::RegistryInstalled> {
    static constexpr std::string_view name = "RegistryInstalled";
    static constexpr std::array fields = {
        json::field<&shell_messages::RegistryInstalled::projects>("projects", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::VersionPort> {
    static constexpr std::string_view name = "VersionPort";
    static constexpr std::array fields = {json::field<&shell_messages::VersionPort::source>("source"),
                                          json::field<&shell_messages::VersionPort::kind>("kind"),
                                          json::field<&shell_messages::VersionPort::project>("project"),
                                          json::field<&shell_messages::VersionPort::version>("version")};
};
template <>
struct json::Describe<shell_messages::ProjectPicture> {
    static constexpr std::string_view name = "ProjectPicture";
    static constexpr std::array fields = {json::field<&shell_messages::ProjectPicture::url>("url"),
                                          json::field<&shell_messages::ProjectPicture::size>("size"),
                                          json::field<&shell_messages::ProjectPicture::file>("file"),
                                          json::field<&shell_messages::ProjectPicture::error>("error")};
};
template <>
struct json::Describe<shell_messages::ProjectIcons> {
    static constexpr std::string_view name = "ProjectIcons";
    static constexpr std::array fields = {
        json::field<&shell_messages::ProjectIcons::projects>("projects", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::AutoUpdated> {
    static constexpr std::string_view name = "AutoUpdated";
    static constexpr std::array fields = {
        json::field<&shell_messages::AutoUpdated::instances>("instances", json::defaulted),
        json::field<&shell_messages::AutoUpdated::lines>("lines", json::defaulted)};
};
