// Native mod sources found in an unpacked source tree, and packing one into
// a bundle that always has the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "native_mods/build_install.hpp"

namespace github_mods {

// The mixins tool revision native builds install, for sources that name none:
// the build's own default, so a packed source never pins a second revision.
inline constexpr std::string_view pinned_mixins_revision = native_mods::default_mixins_revision;

struct NativeSource {
    std::string id;
    std::string version;
    std::filesystem::path folder;  // the mod's own files (a bundle's mixins/{id})
    std::optional<std::string> torvane;
    std::optional<std::string> mixins;
    std::optional<std::uint32_t> hooks;
    bool operator==(const NativeSource&) const = default;
};

// A folder with torvane-mixin.toml is a mixin source; else one with
// torvane-native.json an unpacked bundle; else none.
base::Result<std::optional<NativeSource>> read_native_source(const std::filesystem::path& folder);
// Every native mod source up to six levels below `root`, sorted by id.
base::Result<std::vector<NativeSource>> find_native_mods_in_source(const std::filesystem::path& root);

// Every file below `folder` (depth first over names in byte order) with its
// path relative to `base`; a link anywhere refuses the folder.
base::Result<std::vector<std::pair<std::filesystem::path, std::string>>> collect_mod_folder_files(
    const std::filesystem::path& folder, const std::filesystem::path& base);
// The .tvnmod bytes: a generated torvane-native.json, then the source files
// under mixins/{id}/, deflated at level 6, mode 0644, dated 1980-01-01 00:00.
base::Result<std::string> pack_native_mod_source(const NativeSource& source);

}  // namespace github_mods
