// The repository's releases as records for this computer: which archive each
// offers here, the tags Nightlies get from their titles, and the questions the
// rest of the launcher asks of the list (which release a tag names, what to
// offer as an update).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "shared_enums/shared_enums.hpp"

namespace http_agent {
class Session;
struct WebSettings;
}  // namespace http_agent

namespace run_context {
class Folders;
}

namespace game_builds {


struct ReleaseAsset {
    std::string url;  // browser_download_url
    std::uint64_t size = 0;
    bool operator==(const ReleaseAsset&) const = default;
};

struct Release {
    std::string tag = {};    // for a Nightly, the tag its title gives
    std::string title = {};
    std::string notes = {};  // "\r\n" made "\n"
    std::string date = {};   // YYYY-MM-DD
    std::string time = {};   // HH:MM
    std::optional<ReleaseAsset> asset = {};  // this computer's archive
    std::optional<std::string> github_tag = {};  // a Nightly's tag as published
    bool prerelease = false;
    bool operator==(const Release&) const = default;
};

struct PlatformAssets {
    std::string_view game;
    std::string_view launcher;
};
// The archives of an operating system and architecture ("linux", "x86_64").
std::optional<PlatformAssets> platform_assets(std::string_view os, std::string_view architecture);

struct GameAssetNames {
    std::string primary;
    std::optional<std::string> fallback;
};
// The archive names for `os`; only Windows on ARM64 follows the setting and
// falls back to the x64 archive.
std::optional<GameAssetNames> game_asset_names(std::string_view os, std::string_view native_architecture,
                                               std::string_view default_architecture,
                                               shared_enums::GameArchitecture setting);

std::optional<ReleaseAsset> release_asset(const json::Value& asset, std::string_view name);

using TagFilter = std::function<bool(std::string_view)>;
// Drafts and rejected tags left out, newest first. A missing `name`, `body` or
// `published_at` gives empty texts; a malformed asset does not count.
std::vector<Release> parse_releases(const json::Value& list, std::optional<std::string_view> archive,
                                    const TagFilter& filter);

// What the game list needs of this computer.
struct GamePlatform {
    std::string os;                       // "linux"
    std::optional<std::string> native;    // "x86_64", "aarch64"; none when unknown
    shared_enums::GameArchitecture setting = shared_enums::GameArchitecture::Auto;
};
// This computer: its own architecture is also the default one (a Linux
// ARM64 computer runs no x86-64 build).
GamePlatform this_game_platform(const run_context::Folders& folders);
// The archive names of a platform; none when it has no row.
std::optional<GameAssetNames> game_asset_names_for(const GamePlatform& platform);

// Game and Nightly releases with this platform's archive, Nightlies retagged
// from their titles, newest first (pre-releases after releases of one tag).
std::vector<Release> parse_game_releases(const json::Value& list, const GamePlatform& platform);
// The tags of the GitHub releases that carry no "SHA256SUMS.v2.sig" file.
std::vector<std::string> tags_without_v2_signature(const json::Value& releases);
std::string nightly_tag_from_title(const Release& release);
std::vector<Release> visible_releases(const std::vector<Release>& releases);

// The launcher's own archive: none when it runs from an AppImage or was
// built for a platform without a row.
std::optional<std::string> launcher_asset_name(bool from_appimage);

// Where releases come from: the agent of the run and the GitHub addresses.
struct ReleaseSource {
    http_agent::Session& session;
    const http_agent::WebSettings& web;  // {api}, the repository, the mirror and the cache
    std::string web_base;                // GitHub's web address, without a trailing "/"
    bool asked_every_time = false;       // never answered from the kept copy
};
// "{api}/repos/{repo}/releases?per_page=100".
std::string releases_list_url(const ReleaseSource& source);
base::Result<json::Value> fetch_releases_json(const ReleaseSource& source);
base::Result<std::vector<Release>> fetch_game_releases(const ReleaseSource& source, const GamePlatform& platform);
// The release of `tag` (exact text), else the newest one, Nightlies and
// pre-releases included.
base::Result<Release> choose_release(const std::vector<Release>& releases, std::optional<std::string_view> tag);
// The same from the fetched list (the command line's `find_release`).
base::Result<Release> pick_game_release(const ReleaseSource& source, const GamePlatform& platform,
                                            std::optional<std::string_view> tag);

// The launcher tags a GitHub matching-refs listing names ("refs/tags/" and a
// launcher tag), in listing order; other elements are passed over.
std::vector<std::string> launcher_tags_from_refs(const json::Array& refs);

// Launcher releases with this platform's launcher archive; when the list holds
// none, the newest few launcher tags are looked up one by one.
std::vector<Release> find_launcher_releases(const json::Value& list, const ReleaseSource& source,
                                            std::optional<std::string_view> archive);

// The newest release with an archive, unless it or something newer is installed.
std::optional<Release> game_update_offer(const std::vector<Release>& releases,
                                         const std::vector<std::string>& installed);
// The newest launcher release with an archive when newer than `launcher_version`.
std::optional<Release> launcher_update_offer(const std::vector<Release>& releases, std::string_view launcher_version);

// Windows on ARM64 only: whether the installed build of `tag` should be replaced by
// the release's archive for the selected architecture.
bool build_needs_architecture_update(const run_context::Folders& folders, std::string_view tag, const Release& release,
                                     std::optional<std::string_view> host);
std::optional<Release> arm64_reinstall_offer(const run_context::Folders& folders, const std::vector<Release>& releases,
                                             const std::vector<std::string>& installed,
                                             std::optional<std::string_view> host);

struct UpdateOffers {
    std::optional<Release> game;
    std::optional<Release> launcher;
};
// One read of the list gives both offers (also the command line's
// `list_releases_for_display`). `send_list`, when given, receives the game
// list, or the failure text, before the offers are worked out: the versions
// page's refresh. `offline`: the list is the copy saved when GitHub was last
// reached, as neither it nor the mirror answered now.
using ReleaseListSink = std::function<void(const base::Result<std::vector<Release>>&, bool offline)>;
base::Result<UpdateOffers> find_available_updates(const run_context::Folders& folders, const ReleaseSource& source,
                                                      const GamePlatform& platform, bool from_appimage,
                                                      const ReleaseListSink& send_list = {});

}  // namespace game_builds
