// Exporting an instance into one file to share: a shared instance archive
// (.zip) or an .mrpack whose index lists unchanged Modrinth packs by address.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "browser/sources.hpp"
#include "installed/entries.hpp"
#include "json/value.hpp"
#include "platform/error.hpp"

namespace exports {

enum class Format { Zip, Mrpack };

struct MrpackFile {
    std::string path;  // archive path of the file in the instance
    std::string url;
    std::optional<std::string> sha512;
    std::optional<std::string> sha1;
    std::uint64_t size = 0;
    bool operator==(const MrpackFile&) const = default;
};

struct ExportFile {
    std::string archive_path;
    std::filesystem::path source;
    bool operator==(const ExportFile&) const = default;
};

struct ExportSummary {
    std::filesystem::path path;
    std::vector<std::string> worlds;
    std::uint64_t copied = 0;
    std::uint64_t linked = 0;
};

// The names a world's top leaves out: they hold other players and the lock.
inline constexpr std::string_view world_skipped[] = {"playerdata", "stats", "advancements", "session.lock"};

// "{name}.{ext}", then "{name} ({n}).{ext}", the first that doesn't exist;
// the name with " * / : < > ? \ | made "-".
std::filesystem::path export_file_path(const std::filesystem::path& folder, std::string_view name, Format format);

// The Modrinth file of an installed entry's version whose SHA-512 is the entry's.
using ModrinthResolver = std::function<std::optional<browser::ModrinthFile>(const installed::Entry&)>;
// `files` gives a version's files, or an error.
std::optional<browser::ModrinthFile> find_modrinth_file(
    const installed::Entry& entry,
    const std::function<platform::Result<std::vector<browser::ModrinthFile>>(std::string_view version)>& files);
// The installed Modrinth resource packs whose file is still the one listed.
std::vector<MrpackFile> mrpack_download_entries(const std::filesystem::path& instance, const ModrinthResolver& resolver);

void collect_export_files(const std::filesystem::path& instance, const std::filesystem::path& folder,
                          std::span<const std::string_view> skipped, std::vector<ExportFile>& files);

// The index as an .mrpack holds it.
json::Value mrpack_index(std::string_view name, const std::vector<MrpackFile>& files);
// A world's level.dat as it goes into an archive: without the player's
// UUID, packed again; bytes that aren't gzip or NBT go in unchanged.
platform::Result<std::string> shared_level_dat(std::string bytes);

struct ExportRequest {
    std::filesystem::path instance;  // the folder the game runs in
    std::string name;
    Format format = Format::Mrpack;
    std::vector<std::string> worlds;  // folder names under saves
    std::vector<MrpackFile> downloads;
    std::filesystem::path destination;
};
platform::Result<ExportSummary> export_instance(const ExportRequest& request);

}  // namespace exports
