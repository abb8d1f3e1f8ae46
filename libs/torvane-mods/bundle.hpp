// Native mod bundles (.tvnmod): torvane-native.json, the mod's sources under
// mixins/{id}/ with its torvane-mixin.toml, and optional content.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "torvane-mods/native_manifest.hpp"

namespace torvane_mods {

inline constexpr std::size_t max_bundle_entries = 512;
inline constexpr std::uint64_t max_bundle_size = 64ull * 1024 * 1024;

struct NativeBundle {
    native::Manifest manifest;
    std::map<std::string, std::string> files;  // torvane-native.json and mixins/{id}/...
};

base::Result<NativeBundle> read_native_bundle(const std::filesystem::path& path);
// A path below mixins/{id}/ that belongs in a bundle: sources, manifests, data, notices.
bool is_native_source_path(std::string_view path);

}  // namespace torvane_mods
