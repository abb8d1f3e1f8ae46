// Registry modpacks (.tvpack): torvane-modpack.toml, the pinned registry mods
// it lists, and the override files it places in the pack's game folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "toml/record.hpp"

namespace torvane_mods::modpack {

inline constexpr std::string_view manifest_file = "torvane-modpack.toml";
inline constexpr std::uint64_t max_override_size = 64ull * 1024 * 1024;
inline constexpr std::uint64_t max_overrides_size = 256ull * 1024 * 1024;

struct PackMod {
    std::string id;
    std::string version;
    std::string sha256;
    bool on = true;
    bool operator==(const PackMod&) const = default;
};

struct Manifest {
    std::uint32_t format = 0;
    std::string id;
    std::string name;
    std::string version;
    std::string description;
    std::vector<std::string> authors;
    std::string game;
    std::vector<PackMod> mods;
    bool operator==(const Manifest&) const = default;
};

struct ModpackArchive {
    Manifest manifest;
    std::vector<std::string> overrides;  // relative to overrides/, sorted by bytes
};

base::Result<Manifest> parse_modpack_manifest(std::string_view text);
base::Result<Manifest> check_modpack_manifest(std::string_view text);
base::Result<ModpackArchive> read_modpack_archive(const std::filesystem::path& path);
// Every override is written to a temporary sibling first; only when all of
// them are written within the limits are they renamed into place, so a
// failure leaves the folder's own files as they were. The full paths placed.
base::Result<std::vector<std::filesystem::path>> extract_modpack_overrides(const std::filesystem::path& archive,
                                                                               const std::filesystem::path& destination);

}  // namespace torvane_mods::modpack

template <>
struct torvane_toml::Describe<torvane_mods::modpack::PackMod> {
    using R = torvane_mods::modpack::PackMod;
    static constexpr std::string_view name = "PackMod";
    static constexpr std::array fields = {
        field<&R::id>("id"), field<&R::version>("version"), field<&R::sha256>("sha256"), field<&R::on>("on", optional),
    };
};

template <>
struct torvane_toml::Describe<torvane_mods::modpack::Manifest> {
    using R = torvane_mods::modpack::Manifest;
    static constexpr std::string_view name = "Manifest";
    static constexpr std::array fields = {
        field<&R::format>("format"),
        field<&R::id>("id"),
        field<&R::name>("name"),
        field<&R::version>("version"),
        field<&R::description>("description", optional),
        field<&R::authors>("authors", optional),
        field<&R::game>("game"),
        field<&R::mods>("mods", optional),
    };
};
