// Minecraft: Java Edition versions as Mojang's version manifest lists them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace minecraft_versions

template <>
struct json::EnumNames<minecraft_versions::VersionKind> {
    static constexpr std::array<std::string_view, 4> names = {"release", "snapshot", "old_beta", "old_alpha"};
};
