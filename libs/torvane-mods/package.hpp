// Mod packages: a zip archive (.tvmod) or a folder holding torvane-mod.toml,
// the code mod.wasm, and content under assets/ and data/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "torvane-mods/mod_manifest.hpp"
#include "torvane-mods/zip.hpp"

namespace torvane_mods {

inline constexpr std::uint64_t max_code_size = 32ull * 1024 * 1024;

struct ModPackage {
    Manifest manifest;
    std::optional<std::string> code;  // mod.wasm; none for a content-only mod
};

base::Result<ModPackage> read_mod_package(const std::filesystem::path& path);
// A regular torvane-mod.toml in the folder, or such an entry in the zip.
bool has_mod_manifest(const std::filesystem::path& path);
// A zip holding an entry named torvane-native.json.
bool has_native_manifest(const std::filesystem::path& path);
// At most 32 MiB + 1 bytes of the entry; none when there is no such entry.
base::Result<std::optional<std::string>> read_package_entry(const Archive& archive, std::string_view name);

}  // namespace torvane_mods
