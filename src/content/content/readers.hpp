// Small readers other subsystems use: the picture entries of a folder
// listing, the packages of a Cargo.lock, an instance's pinned version, and
// the source label of a project.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/registry_client.hpp"
#include "content/sources.hpp"
#include "toml/value.hpp"

namespace content {

struct PictureEntry {
    std::filesystem::path path;
    std::string name;
    std::uint64_t modified = 0;  // 100-ns units since 1601-01-01
    std::uint64_t size = 0;
    bool operator==(const PictureEntry&) const = default;
};
// A .png, .jpg or .jpeg (any letter case) that is neither a folder nor a link.
std::optional<PictureEntry> picture_entry(const std::filesystem::directory_entry& entry);

struct LockPackage {
    std::string name;
    std::string version;
    std::string source;
    std::optional<std::string> checksum;
    bool operator==(const LockPackage&) const = default;
};
// One table of Cargo.lock's "package" array; none without a string source,
// name and version (path dependencies have no source).
std::optional<LockPackage> lock_package(const torvane_toml::Value& table);

}  // namespace content
