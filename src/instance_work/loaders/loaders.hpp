// Mod loaders of Java Edition instances: which versions Fabric, Quilt, Forge
// and NeoForge publish for a Minecraft version, which one a request means,
// Maven library paths, and the install of Fabric's and Quilt's profiles.
#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "instances/store.hpp"
#include "json/value.hpp"
#include "shared_enums/shared_enums.hpp"

namespace loaders {

using shared_enums::LoaderKind;
using Fetch = std::function<base::Result<std::string>(std::string_view url)>;

struct LoaderVersion {
    std::string version;
    bool stable = true;
    bool operator==(const LoaderVersion&) const = default;
};

// "Fabric", "Quilt", "Forge", "NeoForge".
std::string_view loader_display_name(LoaderKind kind);
// "fabric", "quilt", "forge", "neoforge".
std::string_view loader_word(LoaderKind kind);

// ---------------------------------------------------------------- version keys

struct VersionKey {
    std::vector<std::uint64_t> release;
    bool is_release = true;  // no pre-release part
    std::vector<std::pair<std::uint64_t, std::string>> identifiers;
    std::strong_ordering operator<=>(const VersionKey& other) const;
    bool operator==(const VersionKey& other) const = default;
};

VersionKey version_sort_key(std::string_view version);
inline VersionKey loader_version_key(std::string_view version) { return version_sort_key(version); }
std::vector<std::pair<std::uint64_t, std::string>> prerelease_identifiers(std::optional<std::string_view> part);
std::vector<std::pair<VersionKey, std::size_t>> version_sort_keys(const std::vector<LoaderVersion>& list);
// Greatest key first; equal keys keep their order.
void sort_newest_first(std::vector<LoaderVersion>& list);

// ---------------------------------------------------------------- the services' answers

std::vector<LoaderVersion> fabric_loader_versions(const json::Array& elements);
std::vector<std::string> neoforge_legacy_versions(const json::Array& elements);
std::vector<std::string> versions_with_prefix(const json::Array& elements, std::string_view prefix);
// NeoForge's prefix of a Minecraft version ("1.21.1" gives "21.1."); none
// when the version is not two or three numbers.
std::optional<std::string> neoforge_prefix(std::string_view minecraft);
std::vector<LoaderVersion> loader_versions_by_hyphen(const std::vector<std::string>& versions);
std::vector<std::string_view> maven_metadata_versions(std::string_view document);
std::vector<LoaderVersion> forge_versions(const std::vector<std::string_view>& versions, std::string_view prefix,
                                          const std::optional<VersionKey>& recommended);

base::Result<std::vector<LoaderVersion>> parse_loader_version_list(std::string_view text);
// Forge's and NeoForge's lists from their Maven repositories; possibly empty.
base::Result<std::vector<LoaderVersion>> maven_loader_versions(LoaderKind kind, std::string_view minecraft,
                                                                   const Fetch& fetch);
// A non-empty list, newest first.
base::Result<std::vector<LoaderVersion>> list_loader_versions(LoaderKind kind, std::string_view minecraft,
                                                                  const Fetch& fetch);
base::Result<std::string> pick_loader_version(LoaderKind kind, const std::vector<LoaderVersion>& list,
                                                  const std::optional<std::string>& asked);
base::Result<instances::Loader> resolve_loader(std::string_view name, std::string_view minecraft,
                                                   const std::optional<std::string>& asked, const Fetch& fetch);

// ---------------------------------------------------------------- libraries and installs

// "group:artifact:version[:classifier][@ext]" as a relative path.
base::Result<std::string> library_path(std::string_view name);
inline base::Result<std::string> maven_library_path(std::string_view name) { return library_path(name); }

// The loader's own repository or Maven Central, over TLS (the URL as the
// profile names it): where a file without a pinned digest is trusted enough
// for the installer's processors to run it.
bool trusted_unpinned_url(LoaderKind kind, std::string_view url);

// The digest of a library listed without one: the first word of
// "{url}.sha1" (empty when it holds none), asked only over TLS. The fetch's
// own error comes back unchanged.
base::Result<std::string> published_sha1(std::string_view url, const Fetch& fetch);

struct LibraryTask {
    std::filesystem::path path;
    std::string url;
    std::optional<std::string> sha1;
};
struct FirstError {
    std::mutex lock;
    std::optional<base::Error> error;
    void offer(base::Error error);
};
void library_download_worker(const std::vector<LibraryTask>& tasks, std::atomic<std::size_t>& next,
                             const Fetch& fetch, FirstError& first);
// Up to eight workers over the tasks; the first error after all have ended.
base::Result<void> download_libraries(const std::vector<LibraryTask>& tasks, const Fetch& fetch);

// Fabric's or Quilt's profile installed as versions/<id>/<id>.json with its
// libraries; the id.
base::Result<std::string> install_loader_profile(const instances::Loader& loader, std::string_view minecraft,
                                                     const std::filesystem::path& folder, const Fetch& fetch,
                                                     const base::Progress& progress);

}  // namespace loaders
