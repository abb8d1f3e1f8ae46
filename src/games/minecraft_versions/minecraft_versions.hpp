// Minecraft: Java Edition versions as Mojang's version manifest lists them.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/codec.hpp"

namespace minecraft_versions {

// The manifest's `type` of a version.
enum class VersionKind { release, snapshot, old_beta, old_alpha };

// One usable entry of the manifest's `versions` array.
struct ManifestVersion {
    std::string id;
    VersionKind kind = VersionKind::release;
    std::string url;   // the version's own JSON file
    std::string sha1;  // of that file, as the manifest gives it
    std::string released;  // `releaseTime` as written; empty when the manifest gives none

    // One element of the array, or nothing for an element this launcher
    // cannot use (an unknown type, a missing id, url or sha1).
    static std::optional<ManifestVersion> from_value(const json::Value& element);
    bool operator==(const ManifestVersion&) const = default;
};

struct VersionManifest {
    std::string latest_release;   // empty when the manifest names none
    std::string latest_snapshot;
    std::vector<ManifestVersion> versions;  // usable entries, in the file's order
};

// The day of a release time ("2024-04-03" of "2024-04-03T12:00:00+00:00"):
// its first ten bytes; none when it is shorter or they end inside a character.
std::string_view release_day(std::string_view released);

// The usable entries of the manifest's `versions` array.
std::vector<ManifestVersion> manifest_versions(const json::Array& elements);
base::Result<VersionManifest> parse_version_manifest(std::string_view bytes);
// An id, or "latest"/"release" and "snapshot"/"latest-snapshot"; the first
// entry of that id.
base::Result<std::reference_wrapper<const ManifestVersion>> resolve_minecraft_version(
    const VersionManifest& manifest, std::string_view wanted);

using Fetch = std::function<base::Result<std::string>(std::string_view url)>;
// Mojang's list, falling back to the last good copy in `minecraft`
// (version_manifest_v2.json) when the answer fails or does not parse.
base::Result<VersionManifest> fetch_version_manifest(const std::filesystem::path& minecraft, const Fetch& fetch);

}  // namespace minecraft_versions

template <>
struct json::EnumNames<minecraft_versions::VersionKind> {
    static constexpr std::array<std::string_view, 4> names = {"release", "snapshot", "old_beta", "old_alpha"};
};
