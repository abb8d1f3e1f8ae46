// Shader packs read into memory: a `.tvshader` archive (a zip) or a folder,
// its manifest checked, every file allowed, within its limit and named where
// the manifest needs it. Reading never writes anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "base/error.hpp"
#include "torvane-shader-api/manifest.hpp"

namespace torvane_shader_api {

// A pack's files by their path inside it ("shaders/sky.wgsl"), in byte order.
using PackFiles = std::map<std::string, std::string>;

struct ShaderPack {
    Manifest manifest;
    PackFiles files;
};

inline constexpr std::uint64_t max_archive_entries = 512;
inline constexpr std::uint64_t max_archived_file = 1024 * 1024;
inline constexpr std::uint64_t max_folder_file = 8 * 1024 * 1024;
inline constexpr std::uint64_t max_wgsl_file = 256 * 1024;
inline constexpr std::uint64_t max_other_file = 1024 * 1024;
inline constexpr std::uint64_t max_pack = 8 * 1024 * 1024;
inline constexpr std::uint64_t max_manifest = 1024 * 1024;

// An archive, or a folder (a link to one followed).
base::Result<ShaderPack> read_shader_pack(const std::filesystem::path& path);
// A folder holding torvane-shaders.toml, or a regular file named "*.tvshader".
bool is_shader_pack(const std::filesystem::path& path);
// Only the manifest of an installed pack, checked; nothing else is read.
base::Result<Manifest> read_shader_manifest(const std::filesystem::path& path);

// The steps of reading a folder: its files under `prefix` into `files`,
// `total` the bytes so far. Links inside the pack are refused, never followed.
base::Result<void> read_pack_folder(const std::filesystem::path& folder, const std::string& prefix, PackFiles& files,
                                    std::uint64_t& total);
// The manifest checked and the files judged against it.
base::Result<ShaderPack> build_shader_pack(PackFiles files);

}  // namespace torvane_shader_api
