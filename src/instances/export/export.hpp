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

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/sources.hpp"
#include "installed/entries.hpp"
#include "instances/instances.hpp"
#include "json/value.hpp"

namespace exports {

enum class Format { Zip, Mrpack };

// A file an .mrpack lists by its Modrinth address instead of carrying it.
struct PackDownload {
    std::string path;  // archive path of the file in the instance
    std::string url;
    std::optional<std::string> sha512;
    std::optional<std::string> sha1;
    std::uint64_t size = 0;
    bool operator==(const PackDownload&) const = default;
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
using ModrinthResolver = std::function<std::optional<content::ModrinthFile>(const installed::Entry&)>;
// `files` gives a version's files, or an error.
std::optional<content::ModrinthFile> find_modrinth_file(
    const installed::Entry& entry,
    const std::function<base::Result<std::vector<content::ModrinthFile>>(std::string_view version)>& files);
// Of `entries`, the Modrinth resource packs whose file in `instance` is still the
// one recorded, and the Modrinth file `lookup` gives for each, in entry order.
std::vector<PackDownload> matching_modrinth_downloads(const std::filesystem::path& instance,
                                                      std::span<const installed::Entry> entries,
                                                      const ModrinthResolver& lookup);
// The same over the instance's own installed entries.
std::vector<PackDownload> mrpack_download_entries(const std::filesystem::path& instance, const ModrinthResolver& resolver);

void collect_export_files(const std::filesystem::path& instance, const std::filesystem::path& folder,
                          std::span<const std::string_view> skipped, std::vector<ExportFile>& files);

// Removes the files the index lists as downloads (same archive path, byte for byte).
void drop_downloaded_files(std::vector<ExportFile>& files, std::span<const PackDownload> downloads);
// The index's "files" entries, one per download, in order.
json::Array mrpack_file_entries(std::span<const PackDownload> downloads);
// The index as an .mrpack holds it. Its dependencies name what the instance
// plays, so an import makes the same kind of instance again: the Java
// Edition's version and loader of a Java instance, Torvane's own version else.
json::Value mrpack_index(std::string_view name, const std::vector<PackDownload>& files,
                         const std::optional<instances::JavaGame>& java = std::nullopt);
// A world's level.dat as it goes into an archive: without the player's
// UUID, packed again; bytes that aren't gzip or NBT go in unchanged.
base::Result<std::string> shared_level_dat(std::string bytes);

struct ExportRequest {
    std::filesystem::path instance;  // the folder the game runs in
    std::string name;
    Format format = Format::Mrpack;
    std::vector<std::string> worlds;  // folder names under saves; a repeated one goes in once
    std::vector<PackDownload> downloads;
    std::filesystem::path destination;
    // The caller's word that a file already at `destination` may be replaced.
    bool replace = false;
    // A Java Edition instance's game; none for a Torvane instance.
    std::optional<instances::JavaGame> java = std::nullopt;
    // The fraction of the archive written; its cancel flag stops the export,
    // which then leaves nothing.
    base::Progress progress = {};
};
// Refuses a file (or link) at `destination` unless `replace`, with the text below.
base::Result<void> check_destination(const std::filesystem::path& destination, bool replace);
// A file (or link) already at the destination is refused unless `replace`:
// "{path} exists: pass --force to replace it". The archive is written out of
// sight beside the destination (platform::zip::ArchiveOut), never over a file there.
base::Result<ExportSummary> export_instance(const ExportRequest& request);

}  // namespace exports
