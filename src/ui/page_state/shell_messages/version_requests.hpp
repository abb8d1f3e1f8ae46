// The background jobs of the game builds: the release list and the update
// offers, a build installed, pruned, removed, imported, measured, prepared,
// the start-up pass over the installed ones, and the launcher's own update
// downloaded. Each request names its job; the answers are the job messages
// of job_message.hpp. On the wire they stay the objects the window has always sent.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"

namespace shell_messages {

// The installed build `tag` removed, as `versions remove` removes it.
struct RemoveVersion {
    static constexpr std::string_view job = "remove-version";
    std::string tag;
};

// Once as the window opens: the installed builds' start-up pass.
struct CheckInstalledVersions {
    static constexpr std::string_view job = "check-installed-versions";
};

// The installed builds among `tags` measured, in that order.
struct VersionSizes {
    static constexpr std::string_view job = "version-sizes";
    std::vector<std::string> tags;
};

// The archive at `path`, picked in the window's own picker, placed as a build.
struct ImportBuild {
    static constexpr std::string_view job = "import-build";
    std::string path;
};

// The release list, then the update offers from the same read.
struct FetchReleaseOverview {
    static constexpr std::string_view job = "release-overview";
};

// The release `tag` installed; `automatic` when the newest release installs
// by itself, so its Nightly is marked as such.
struct InstallVersion {
    static constexpr std::string_view job = "install-version";
    std::string tag;
    bool automatic = false;
};

// The installed builds pruned as the settings keep them.
struct PruneVersions {
    static constexpr std::string_view job = "prune-versions";
};

// The launcher's newer release downloaded, checked and unpacked for the restart.
struct DownloadLauncherUpdate {
    static constexpr std::string_view job = "download-launcher-update";
};

// The build `version` (none: the selected one) prepared to play, its Mojang
// files downloaded too when `download` is set.
struct PrepareVersion {
    static constexpr std::string_view job = "prepare-version";
    std::optional<std::string> version = std::nullopt;
    bool download = false;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::RemoveVersion> {
    static constexpr std::string_view name = "RemoveVersion";
    static constexpr std::array fields = {json::field<&shell_messages::RemoveVersion::tag>("tag", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::CheckInstalledVersions> {
    static constexpr std::string_view name = "CheckInstalledVersions";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::VersionSizes> {
    static constexpr std::string_view name = "VersionSizes";
    static constexpr std::array fields = {json::field<&shell_messages::VersionSizes::tags>("tags", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ImportBuild> {
    static constexpr std::string_view name = "ImportBuild";
    static constexpr std::array fields = {json::field<&shell_messages::ImportBuild::path>("path", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::FetchReleaseOverview> {
    static constexpr std::string_view name = "FetchReleaseOverview";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::InstallVersion> {
    using R = shell_messages::InstallVersion;
    // Written only when set, as the window always did.
    static constexpr json::FieldOptions when_set{json::Presence::Defaulted, false, json::Write::NotDefault};
    static constexpr std::string_view name = "InstallVersion";
    static constexpr std::array fields = {json::field<&R::tag>("tag", json::defaulted),
                                          json::field<&R::automatic>("automatic", when_set)};
};
template <>
struct json::Describe<shell_messages::PruneVersions> {
    static constexpr std::string_view name = "PruneVersions";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::DownloadLauncherUpdate> {
    static constexpr std::string_view name = "DownloadLauncherUpdate";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::PrepareVersion> {
    using R = shell_messages::PrepareVersion;
    static constexpr std::string_view name = "PrepareVersion";
    static constexpr std::array fields = {json::field<&R::version>("version"),
                                          json::field<&R::download>("download", json::defaulted)};
};
