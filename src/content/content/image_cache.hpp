// Pictures of the content browser (project icons, gallery pictures) fetched
// once, stored as PNG at the size they are shown, served from disk after.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"

namespace content {

// Nothing, or why the launcher won't fetch that picture: "not on Modrinth's
// or CurseForge's image servers over HTTPS" or "not a plain URL".
base::Result<void> check_image_url(std::string_view url);

}  // namespace content

namespace http_agent {
class Session;
}

namespace content {

// A picture of the cache: its file, and which picture the file held when the
// cache looked (its time of change, size and file identity). A fresh
// download of a stale picture is written over the old one under the same
// name, so what shows the file tells the two apart by the version.
struct CachedImage {
    std::filesystem::path file;
    std::string version;
    bool operator==(const CachedImage&) const = default;
};

// <root>/mod-browser/images/{sha1 of the URL}-{size}.png
std::filesystem::path cached_image_path(const std::filesystem::path& root, std::string_view url, std::uint32_t size);
// That file, with its version, when it is a regular file.
std::optional<CachedImage> find_cached_image(const std::filesystem::path& root, std::string_view url,
                                             std::uint32_t size);
// Older than seven days (exactly seven is fresh; a time in the future is fresh).
bool cached_image_is_stale(const std::filesystem::path& root, std::string_view url, std::uint32_t size);
// A cached PNG at most `size` pixels a side: from disk while fresh, else
// fetched (or revalidated) from its host.
base::Result<CachedImage> fetch_cached_image(http_agent::Session& session, const std::filesystem::path& root,
                                             std::string_view url, std::uint32_t size);
// Decodes the bytes, scales them to fit, stores them as PNG and prunes the folder.
base::Result<CachedImage> store_cached_image(const std::filesystem::path& root, std::string_view url,
                                             std::uint32_t size, std::string_view bytes);
// The icon a mod jar names (read_jar_icon), kept as a PNG in the same folder
// under the jar's path, size and time of change, so a jar is read once:
// none when it names no icon (kept as an empty file) or the cache can't be written.
std::optional<CachedImage> cached_jar_icon(const std::filesystem::path& root, const std::filesystem::path& jar,
                                           std::uint32_t size);
// The icon addresses of Modrinth projects the launcher learnt, by project id,
// kept in <root>/mod-browser/project-icons.json: anything but a JSON object
// reads as none, and a member that is not a text is left out.
std::map<std::string, std::string> read_project_icons(const std::filesystem::path& root);
// Those addresses over one window's life: the file is read at the first use
// only (a failed read counts as read), then the map in memory is the answer.
// Thread-safe: the listings and the icon jobs share one.
class ProjectIcons {
public:
    explicit ProjectIcons(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> url(const std::string& project);
    // The ids, in order and each once, that the map holds no address for.
    std::vector<std::string> unknown(const std::vector<std::string>& ids);
    // The pairs put in (a pair replaces an earlier address), then the whole
    // map written in place of the file; a failed write leaves only the file
    // stale. One writer at a time, so two answers that come together both stay.
    base::Result<void> keep(const std::vector<std::pair<std::string, std::string>>& pairs);

private:
    std::map<std::string, std::string>& icons();

    std::filesystem::path root_;
    std::mutex mutex_;
    std::optional<std::map<std::string, std::string>> icons_;
};
// Deletes the oldest entries while the folder holds more than 128 MiB.
void prune_image_cache(const std::filesystem::path& images);

}  // namespace content
