/*
 * Turns GitHub's release list into sorted game and launcher releases, each with the download that
 * suits the platform, and decides which updates to offer. Raw JSON goes through parse_releases,
 * which filters by tag and attaches an asset; parse_game_releases then adds the fallback archive
 * and renames Nightlies. The choosing and offering functions rely on the newest-first order this
 * produces. find_available_updates ties the steps together: one list answer serves both the game
 * and the launcher, with further requests for the launcher when that list has no usable one.
 */
#include "game_builds/releases.hpp"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "build_info/build_info.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/tags.hpp"
#include "http_agent/http_agent.hpp"
#include "platform/constants.hpp"
#include "platform/elf.hpp"
#include "run_context/folders.hpp"
#include "settings/settings.hpp"

namespace game_builds {
using run_context::Folders;
using shared_enums::GameArchitecture;
namespace {

struct AssetRow {
    std::string_view os, architecture, game, launcher;
};
// A platform without a row here, such as Linux on aarch64, gets no asset names, so its releases
// are listed without a download. build_needs_architecture_update compares the two Windows game
// archive names literally, so a renamed file must be changed there as well.
constexpr AssetRow asset_rows[] = {
    {"linux", "x86_64", "torvane-linux-x86_64.tar.gz", "torvane-launcher-linux-x86_64.tar.gz"},
    {"macos", "aarch64", "torvane-macos-arm64.zip", "torvane-launcher-macos-arm64.zip"},
    {"macos", "x86_64", "torvane-macos-x64.zip", "torvane-launcher-macos-x64.zip"},
    {"windows", "x86_64", "torvane-windows-x64.zip", "torvane-launcher-windows-x64.zip"},
    {"windows", "aarch64", "torvane-windows-arm64.zip", "torvane-launcher-windows-arm64.zip"},
};

// A missing member and one of another type both read as empty text, so an odd field doesn't make
// the whole list fail.
std::string text_member(const json::Value& object, std::string_view name) {
    const auto* value = object.find(name);
    const auto* text = value ? value->as_string() : nullptr;
    return text ? *text : std::string();
}

bool flag_member(const json::Value& object, std::string_view name) {
    const auto* value = object.find(name);
    const auto* flag = value ? value->as_bool() : nullptr;
    return flag && *flag;
}

std::string without_crlf(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return just when a line feed follows; a lone one stays in the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

bool is_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i = 0; i < 10; ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

// Empty text passes, because all_of holds for an empty range; nightly_tag_from_title therefore
// tests for emptiness itself.
bool is_hex(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// The sort is stable, so releases that compare equal keep the order of the list. Two passes over
// the same list with the same filter thus come out in the same order, which parse_game_releases
// builds on.
void sort_newest_first(std::vector<Release>& releases) {
    std::ranges::stable_sort(releases,
                             [](const Release& a, const Release& b) { return compare_versions(a.tag, b.tag) > 0; });
}

std::string_view last_segment(std::string_view url) {
    auto slash = url.rfind('/');
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

}  // namespace

std::optional<PlatformAssets> platform_assets(std::string_view os, std::string_view architecture) {
    for (const auto& row : asset_rows)
        if (row.os == os && row.architecture == architecture) return PlatformAssets{row.game, row.launcher};
    return std::nullopt;
}

std::optional<GameAssetNames> game_asset_names(std::string_view os, std::string_view native_architecture,
                                               std::string_view default_architecture, GameArchitecture setting) {
    std::string_view architecture = default_architecture;
    // The setting matters just on Windows with an aarch64 processor; elsewhere the default
    // architecture stands. There, Arm64 gives the arm64 archive with the x64 one as fallback, and
    // X64 gives the x64 archive with no fallback.
    if (os == "windows" && native_architecture == "aarch64") {
        if (setting == GameArchitecture::Arm64) architecture = "aarch64";
        if (setting == GameArchitecture::X64) architecture = "x86_64";
    }
    auto row = platform_assets(os, architecture);
    if (!row) return std::nullopt;
    GameAssetNames names{std::string(row->game), std::nullopt};
    // The dereference relies on the Windows x86_64 row in asset_rows; without that row it would
    // read an empty optional.
    if (os == "windows" && architecture == "aarch64")
        names.fallback = std::string(platform_assets("windows", "x86_64")->game);
    return names;
}

// The name must match exactly, and both the address and an unsigned size must be present. An asset
// lacking either counts as not there, so the search in parse_releases moves on to the next.
std::optional<ReleaseAsset> release_asset(const json::Value& asset, std::string_view name) {
    const auto* asset_name = asset.find("name");
    if (!asset_name || !asset_name->as_string() || *asset_name->as_string() != name) return std::nullopt;
    const auto* url = asset.find("browser_download_url");
    if (!url || !url->as_string()) return std::nullopt;
    const auto* size = asset.find("size");
    if (!size || !size->as_u64()) return std::nullopt;
    return ReleaseAsset{*url->as_string(), *size->as_u64()};
}

// JSON that isn't an array gives an empty list, not an error. Without an archive name the releases
// are still returned, with no asset set.
std::vector<Release> parse_releases(const json::Value& list, std::optional<std::string_view> archive,
                                    const TagFilter& filter) {
    std::vector<Release> releases;
    const auto* elements = list.as_array();
    if (!elements) return releases;
    for (const auto& element : *elements) {
        Release release;
        release.tag = text_member(element, "tag_name");
        // The tag is read before this test because the filter needs it; drafts are dropped
        // whatever their tag.
        if (flag_member(element, "draft") || !filter(release.tag)) continue;
        if (const auto* assets = element.find("assets"); archive && assets && assets->as_array())
            for (const auto& asset : *assets->as_array())
                if ((release.asset = release_asset(asset, *archive))) break;
        release.title = text_member(element, "name");
        release.notes = without_crlf(text_member(element, "body"));
        const auto published = text_member(element, "published_at");
        release.date = published.substr(0, std::min<std::size_t>(10, published.size()));
        // In a timestamp of the form YYYY-MM-DDTHH:MM:SSZ the date is the first 10 characters and
        // HH:MM the 5 from offset 11, so at least 16 are needed. A shorter text leaves the time at
        // its default.
        if (published.size() >= 16) release.time = published.substr(11, 5);
        release.prerelease = flag_member(element, "prerelease");
        releases.push_back(std::move(release));
    }
    sort_newest_first(releases);
    return releases;
}

GamePlatform this_game_platform(const Folders& folders) {
    GamePlatform platform;
    platform.os = std::string(platform::os_name);
    // If the machine can't be determined, native stays unset and game_asset_names_for gives no
    // names, so no release gets a download.
    if (auto host = platform::host_machine()) platform.native = std::string(*host);
    platform.setting = settings::load_settings(folders).game_architecture;
    return platform;
}

std::optional<GameAssetNames> game_asset_names_for(const GamePlatform& platform) {
    if (!platform.native) return std::nullopt;
    // The machine's own architecture is passed as the default too, so it applies wherever the
    // setting has no say.
    return game_asset_names(platform.os, *platform.native, *platform.native, platform.setting);
}

// Works on the raw list and returns the tags as GitHub has them, before parse_game_releases
// renames any. A release without a textual tag is left out.
std::vector<std::string> tags_without_v2_signature(const json::Value& releases) {
    std::vector<std::string> out;
    const auto* elements = releases.as_array();
    if (!elements) return out;
    for (const auto& release : *elements) {
        const auto* assets = release.find("assets");
        const bool signed_v2 = assets && assets->as_array() &&
                               std::ranges::any_of(*assets->as_array(), [](const json::Value& asset) {
                                   return text_member(asset, "name") == "SHA256SUMS.v2.sig";
                               });
        if (signed_v2) continue;
        if (const auto* tag = json::string_at(release, {"tag_name"})) out.push_back(*tag);
    }
    return out;
}

std::vector<Release> parse_game_releases(const json::Value& list, const GamePlatform& platform) {
    const auto names = game_asset_names_for(platform);
    std::optional<std::string_view> primary;
    if (names) primary = names->primary;
    auto releases = parse_releases(list, primary, is_game_build_tag);
    if (names && names->fallback) {
        const auto fallback = parse_releases(list, *names->fallback, is_game_build_tag);
        // Both passes filter and sort the same list alike, so equal indexes mean the same release;
        // the tag comparison guards that. A release with just the x64 archive still gets a
        // download on an Arm machine this way, while one that has its primary archive keeps it.
        for (std::size_t i = 0; i < releases.size() && i < fallback.size(); ++i)
            if (!releases[i].asset && fallback[i].tag == releases[i].tag) releases[i].asset = fallback[i].asset;
    }
    std::set<std::string> unsigned_per_version;
    for (auto& tag : tags_without_v2_signature(list)) unsigned_per_version.insert(std::move(tag));
    for (auto& release : releases) {
        if (!is_nightly_tag(release.tag)) continue;
        // GitHub's tag must be saved before the next line replaces it, since the prerelease rule
        // looks it up afterwards.
        release.github_tag = release.tag;
        release.tag = nightly_tag_from_title(release);
        // Overrides the flag from the list. A Nightly counts as a regular release just when its
        // GitHub tag is exactly "nightly" and it carries SHA256SUMS.v2.sig; visible_releases hides
        // the others.
        release.prerelease = *release.github_tag != "nightly" || unsigned_per_version.contains(*release.github_tag);
    }
    // The new Nightly tags may no longer be in order, so the list is sorted again. Where two
    // versions compare equal, the one that isn't a prerelease comes first, and choose_release
    // finds it first when both have the same tag.
    std::ranges::stable_sort(releases, [](const Release& a, const Release& b) {
        auto order = compare_versions(a.tag, b.tag);
        if (order != 0) return order > 0;
        return !a.prerelease && b.prerelease;
    });
    return releases;
}

// More lenient than signed_nightly_tag: a title without a valid date falls back to the publishing
// date, and one without a hexadecimal commit gives a tag with the date alone. Such a short tag has
// 18 characters, under the 26 that is_signed_nightly_tag asks for, so nightly_digest refuses it.
// Pieces after the second are ignored.
std::string nightly_tag_from_title(const Release& release) {
    std::vector<std::string_view> pieces;
    if (std::string_view title = release.title; title.starts_with("Nightly ")) {
        std::string_view rest = title.substr(8);
        constexpr std::string_view separator = " \u00b7 ";
        for (;;) {
            auto at = rest.find(separator);
            pieces.push_back(rest.substr(0, at));
            if (at == std::string_view::npos) break;
            rest.remove_prefix(at + separator.size());
        }
    }
    const std::string date = !pieces.empty() && is_date(pieces[0]) ? std::string(pieces[0]) : release.date;
    if (pieces.size() >= 2 && !pieces[1].empty() && is_hex(pieces[1]))
        return fmt::format("nightly-{}-{}", date, pieces[1]);
    return fmt::format("nightly-{}", date);
}

std::vector<Release> visible_releases(const std::vector<Release>& releases) {
    std::vector<Release> visible;
    for (const auto& release : releases)
        if (!release.prerelease) visible.push_back(release);
    return visible;
}

std::optional<std::string> launcher_asset_name(bool from_appimage) {
    if (from_appimage) {
        // The AppImage exists for this one platform; elsewhere there is no name, and so no
        // launcher update to offer.
        if (platform::os_name != "linux" || platform::arch_name != "x86_64") return std::nullopt;
        return std::string(TORVANE_LAUNCHER_APPIMAGE_ASSET);
    }
    auto row = platform_assets(platform::os_name, platform::arch_name);
    if (!row) return std::nullopt;
    return std::string(row->launcher);
}

std::string releases_list_url(const ReleaseSource& source) {
    // 100 is the most GitHub returns in a page, and no further page is requested, so older
    // releases can be absent from the list. find_launcher_releases has its own way to reach those
    // of the launcher.
    return fmt::format("{}/repos/{}/releases?per_page=100", source.web.api, source.web.game_repo);
}

base::Result<json::Value> fetch_releases_json(const ReleaseSource& source) {
    return http_agent::github_get_cached(source.session, releases_list_url(source), source.web,
                                         source.asked_every_time ? http_agent::KeptCopy::Never
                                                                 : http_agent::KeptCopy::Allowed);
}

base::Result<std::vector<Release>> fetch_game_releases(const ReleaseSource& source, const GamePlatform& platform) {
    TORVANE_TRY_ASSIGN(auto list, fetch_releases_json(source));
    return parse_game_releases(list, platform);
}

// A given tag is compared with the rewritten tag of a Nightly, not its github_tag. Without a tag
// the front of the list is taken, so the list must be sorted newest first; whether that release is
// a prerelease or has an asset isn't considered here.
base::Result<Release> choose_release(const std::vector<Release>& releases, std::optional<std::string_view> tag) {
    if (tag) {
        for (const auto& release : releases)
            if (release.tag == *tag) return release;
        return base::fail(fmt::format("No Torvane release is tagged {}.", *tag));
    }
    if (releases.empty()) return base::fail("No release is published yet.");
    return releases.front();
}

base::Result<Release> pick_game_release(const ReleaseSource& source, const GamePlatform& platform,
                                            std::optional<std::string_view> tag) {
    TORVANE_TRY_ASSIGN(auto releases, fetch_game_releases(source, platform));
    return choose_release(releases, tag);
}

std::vector<std::string> launcher_tags_from_refs(const json::Array& refs) {
    std::vector<std::string> tags;
    for (const auto& element : refs) {
        const auto* ref = element.is_object() ? element.find("ref") : nullptr;
        const auto* text = ref ? ref->as_string() : nullptr;
        if (!text) continue;
        std::string_view name = *text;
        if (!name.starts_with("refs/tags/")) continue;
        name.remove_prefix(10);
        if (is_launcher_tag(name)) tags.emplace_back(name);
    }
    return tags;
}

std::vector<Release> find_launcher_releases(const json::Value& list, const ReleaseSource& source,
                                            std::optional<std::string_view> archive) {
    const TagFilter launcher_tag = [](std::string_view tag) { return is_launcher_tag(tag); };
    auto parsed = parse_releases(list, archive, launcher_tag);
    const auto with_asset = [](const std::vector<Release>& releases) {
        return std::ranges::any_of(releases, [](const Release& r) { return r.asset.has_value(); });
    };
    // The usual case ends here without another request. Otherwise the launcher's tags are looked
    // up and their releases fetched one by one.
    if (with_asset(parsed)) return parsed;

    std::vector<std::string> tags;
    for (std::string_view prefix : {"launcher@", "launcher-v"}) {
        // The second spelling is asked for just when the first gave no launcher tag. A failed
        // request is skipped, so trouble here never turns into an error for the caller.
        if (!tags.empty()) break;
        auto refs = http_agent::github_get_cached(
            source.session, fmt::format("{}/repos/{}/git/matching-refs/tags/{}", source.web.api, source.web.game_repo, prefix),
            source.web);
        if (!refs || !refs->as_array()) continue;
        tags = launcher_tags_from_refs(*refs->as_array());
    }
    // Sorted by version because order by name would put 1.10 before 1.9, and the loop below tries
    // just the first three tags.
    std::ranges::stable_sort(tags, [](const std::string& a, const std::string& b) { return compare_versions(a, b) > 0; });
    for (std::size_t i = 0; i < tags.size() && i < 3; ++i) {
        auto release = http_agent::github_get_cached(
            source.session, fmt::format("{}/repos/{}/releases/tags/{}", source.web.api, source.web.game_repo, tags[i]),
            source.web);
        if (!release) continue;
        // Wrapped in an array so that a single release passes through the same draft, tag and
        // asset handling as the list.
        auto one = parse_releases(json::Value(json::Array{std::move(*release)}), archive, launcher_tag);
        if (with_asset(one)) return one;
    }
    // No release with a download was found, so the result is the first parse, which may be empty.
    return parsed;
}

// Expects the newest release first and considers just the first one with a download. If 1.5.0 has
// no archive for this platform and 1.4.0 does, the candidate is 1.4.0, and it isn't offered when
// it or anything newer is installed. With nothing installed, the candidate is offered.
std::optional<Release> game_update_offer(const std::vector<Release>& releases, const std::vector<std::string>& installed) {
    auto first = std::ranges::find_if(releases, [](const Release& r) { return r.asset.has_value(); });
    if (first == releases.end()) return std::nullopt;
    for (const auto& tag : installed)
        if (tag == first->tag || compare_versions(first->tag, tag) < 0) return std::nullopt;
    return *first;
}

std::optional<Release> launcher_update_offer(const std::vector<Release>& releases, std::string_view launcher_version) {
    auto first = std::ranges::find_if(releases, [](const Release& r) { return r.asset.has_value(); });
    if (first == releases.end()) return std::nullopt;
    // The prefix gives the running version the same form as the release tags. The comparison is
    // strict, so an equal version isn't offered.
    if (compare_versions(first->tag, fmt::format("launcher@{}", launcher_version)) > 0) return *first;
    return std::nullopt;
}

bool build_needs_architecture_update(const Folders& folders, std::string_view tag, const Release& release,
                                     std::optional<std::string_view> host) {
    // An unknown host also differs from "aarch64" and ends here.
    if (host != "aarch64" || !release.asset) return false;
    // The asset's file name is what tells which architecture the release would install; any name
    // but the two Windows archives means there is nothing to compare.
    const auto name = last_segment(release.asset->url);
    GameArchitecture archive;
    if (name == "torvane-windows-arm64.zip")
        archive = GameArchitecture::Arm64;
    else if (name == "torvane-windows-x64.zip")
        archive = GameArchitecture::X64;
    else
        return false;
    const auto selection = settings::load_settings(folders).game_architecture == GameArchitecture::Arm64
                               ? GameArchitecture::Arm64
                               : GameArchitecture::X64;
    auto record = read_installed_architecture(folders, tag);
    // Without a record the installed architecture is unknown, so the build counts as needing a
    // reinstall.
    if (!record) return true;
    // The requested value keeps a fallback from being offered again and again. With Arm64
    // requested and just an x64 archive published, the record holds requested Arm64 and binary
    // X64: the archive equals the binary and the setting equals the request, so the answer is no.
    // Once an arm64 archive appears, the first comparison makes it yes.
    return record->binary != archive || (selection != record->requested && selection != record->binary);
}

std::optional<Release> arm64_reinstall_offer(const Folders& folders, const std::vector<Release>& releases,
                                             const std::vector<std::string>& installed,
                                             std::optional<std::string_view> host) {
    if (host != "aarch64") return std::nullopt;
    std::optional<std::string> candidate;
    // The selected build is used if it is installed, otherwise the first installed game release. A
    // selected build of another kind, such as a Nightly, ends the search below instead of passing
    // it on to other installed builds.
    if (auto selected = settings::load_settings(folders).selected;
        selected && std::ranges::find(installed, *selected) != installed.end())
        candidate = *selected;
    else if (auto first = std::ranges::find_if(installed, [](const std::string& t) { return is_game_release_tag(t); });
             first != installed.end())
        candidate = *first;
    if (!candidate || !is_game_release_tag(*candidate)) return std::nullopt;
    auto match = std::ranges::find_if(releases, [&](const Release& r) { return r.tag == *candidate; });
    if (match == releases.end() || !build_needs_architecture_update(folders, *candidate, *match, host))
        return std::nullopt;
    return *match;
}

// The list comes from the network or from a saved copy, which the offline flag tells apart. If
// there is neither, the sink still gets the error, so a caller waiting on it hears back exactly
// once on either path.
base::Result<UpdateOffers> find_available_updates(const Folders& folders, const ReleaseSource& source,
                                                      const GamePlatform& platform, bool from_appimage,
                                                      const ReleaseListSink& send_list) {
    auto answer = http_agent::github_get_or_saved(source.session, releases_list_url(source), source.web);
    if (!answer) {
        if (send_list) send_list(base::fail(answer.error()), false);
        return base::fail(answer.error());
    }
    const auto* list = &answer->body;
    auto releases = parse_game_releases(*list, platform);
    const auto installed = installed_versions(folders);
    UpdateOffers offers;
    // New versions are sought among regular releases alone. The reinstall check gets the full
    // list, because it looks for a build already installed, and it runs just when there is no
    // newer version to offer.
    offers.game = game_update_offer(visible_releases(releases), installed);
    if (!offers.game) offers.game = arm64_reinstall_offer(folders, releases, installed, platform.native);
    // Sent before the launcher lookup, which may make several more requests, so the receiver
    // doesn't wait for those.
    if (send_list) send_list(releases, answer->offline);
    offers.launcher = launcher_update_offer(find_launcher_releases(*list, source, launcher_asset_name(from_appimage)),
                                            build_info::version);
    return offers;
}

}  // namespace game_builds
