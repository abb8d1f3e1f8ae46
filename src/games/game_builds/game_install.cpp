/*
 * Downloads a chosen release, checks it against a signed digest and puts it in place as
 * versions/<tag>. install_game_release picks the release and afterwards settles the selection and
 * the cleanup; install_release_build does the work between, in a staging folder beside the
 * installed builds. There the order matters: digest, download, unpack, check for the client
 * program, then swap_in, so a failure before the swap leaves the installed build untouched. The
 * small functions between them decide on names, architectures and whether the selection moves.
 */
#include "game_builds/game_install.hpp"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "game_builds/build_archive.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "game_builds/release_fetch.hpp"
#include "game_builds/tags.hpp"
#include "http_agent/http_agent.hpp"
#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "platform/constants.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "settings/settings.hpp"

namespace game_builds {
namespace fs = std::filesystem;
using run_context::Folders;
using shared_enums::GameArchitecture;
namespace {

std::string_view last_segment(std::string_view url) {
    auto slash = url.rfind('/');
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

std::string running_text(std::string_view tag) { return fmt::format("{} is running. Quit it first.", tag); }

base::Result<void> remove_tree(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return base::fail(base::file_error(path, ec.value()));
    return {};
}

// The build's root in the unpacked folder: its one top folder, or the folder itself.
base::Result<fs::path> build_root(const fs::path& unpacked) {
    std::error_code ec;
    fs::directory_iterator entries(unpacked, ec), end;
    if (ec) return base::fail(base::file_error(unpacked, ec.value()));
    std::vector<fs::path> found;
    for (; !ec && entries != end; entries.increment(ec)) found.push_back(entries->path());
    // An archive holding only `torvane/` yields that folder. A single loose file or link is not a
    // root, so the unpacked folder itself is used.
    if (found.size() == 1) {
        auto info = platform::entry_info(found.front());
        if (info && info->kind == platform::EntryKind::Folder) return found.front();
    }
    return unpacked;
}

base::Result<std::string> expected_digest(const InstallContext& context, const Release& release,
                                              std::string_view archive) {
    // Without a GitHub tag this is an ordinary release, whose digest is looked up by its own tag.
    // With one it is a Nightly, checked through its title.
    if (!release.github_tag) {
        if (!is_game_release_tag(release.tag)) return base::fail(not_a_release_text(release.tag));
        return signed_release_digest(context.source, release.tag, archive, context.trust);
    }
    // The title must name the very tag being installed; otherwise the digest of one Nightly could
    // be applied to another.
    auto signed_tag = signed_nightly_tag(release.title);
    if (!signed_tag || *signed_tag != release.tag)
        return base::fail(i18n::translate_with("This Nightly's title ({title}) doesn't name its date and commit as "
                                               "Torvane signs them, so it can't be checked: it was not installed.",
                                               {{"title", quoted_text(release.title)}}));
    return nightly_asset_digest(context.source, *release.github_tag, *signed_tag, archive,
                                parse_release_keys(context.trust.keys));
}

// Puts the unpacked build in place of versions/<tag>. The build it replaces
// is set aside first and comes back when any step fails, so the tag is never
// left without a whole build.
base::Result<void> swap_in(const InstallContext& context, const fs::path& root, std::string_view tag) {
    const auto& folders = context.upkeep.folders;
    const fs::path target = folders.version(tag);
    // Asked again although install_release_build asked before the download, because the build may
    // have been started in the meantime.
    if (context.upkeep.runs_from(target)) return base::fail(running_text(tag));
    // Runs before the target is looked at, since it may change what stands in the versions folder.
    recover_replaced_builds(folders.versions());
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep two swaps of one tag from choosing the same name, whether in one
    // process or in two.
    const fs::path aside =
        folders.versions() / fmt::format(".{}{}{}-{}", tag, replaced_mark, platform::own_pid(), counter++);
    auto old = platform::entry_info(target);
    TORVANE_TRY(old);
    // A missing target is an ordinary answer, not an error: it means a first install with nothing
    // to set aside.
    const bool had_old = old->kind != platform::EntryKind::Missing;
    if (had_old) TORVANE_TRY(platform::rename_no_replace(target, aside));
    // The target is cleared first because the rename back refuses to replace anything.
    const auto put_back = [&] {
        if (!had_old) return;
        (void)remove_tree(target);
        (void)platform::rename_no_replace(aside, target);
    };
    if (auto moved = platform::rename_no_replace(root, target); !moved) {
        put_back();
        return moved;
    }
    // Written only once the build stands under its final name; until this succeeds the old build
    // is kept for put_back.
    if (auto marked = platform::write_new_file(target / installed_marker, ""); !marked) {
        put_back();
        return marked;
    }
    // The new build is complete by now, so a failure to delete the old one does not fail the
    // install.
    if (had_old) (void)remove_tree(aside);
    return {};
}

}  // namespace

bool is_plain_tag(std::string_view tag) {
    // The tag becomes a folder name, so it must be a single path step: `a..b` passes, `../a` does
    // not. The explicit length 3 keeps the NUL in the searched set; without it the literal would
    // end before it.
    return !tag.empty() && tag != "." && tag != ".." && tag.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string not_a_release_text(std::string_view tag) { return fmt::format("{} is not a Torvane release.", tag); }

// Returns a name only when the asset's URL ends in exactly one of the two expected names, so an
// archive for another architecture gives nothing.
std::optional<std::string> release_asset_name(const Release& release, std::string_view primary,
                                              const std::optional<std::string>& fallback) {
    if (!release.asset) return std::nullopt;
    const auto name = last_segment(release.asset->url);
    if (fallback && name == *fallback) return *fallback;
    if (name == primary) return std::string(primary);
    return std::nullopt;
}

std::optional<GameArchitecture> asset_architecture(std::string_view url) {
    const auto name = last_segment(url);
    if (name == "torvane-windows-x64.zip") return GameArchitecture::X64;
    if (name == "torvane-windows-arm64.zip") return GameArchitecture::Arm64;
    return std::nullopt;
}

GameArchitecture requested_game_architecture(std::optional<std::string_view> native, GameArchitecture setting) {
    // Arm64 needs both an aarch64 host and the explicit setting. Auto on aarch64 gives X64, as
    // does an unknown host.
    return native == "aarch64" && setting == GameArchitecture::Arm64 ? GameArchitecture::Arm64 : GameArchitecture::X64;
}

std::optional<std::string> rollback_notice(const Release& release, const std::vector<std::string>& installed) {
    if (!release.github_tag || installed.empty()) return std::nullopt;
    std::optional<std::string> newest;
    // Only Nightlies compete for newest. With Nightlies A and C installed, picking B between them
    // compares below C and gives the notice; picking C again compares equal and gives none.
    for (const auto& tag : installed)
        if (nightly_date(tag) && (!newest || compare_versions(tag, *newest) > 0)) newest = tag;
    if (!newest || compare_versions(release.tag, *newest) >= 0) return std::nullopt;
    return i18n::translate_with("{tag} is older than {newest}, which is installed: installing it as a rollback. The "
                                "selection only moves to it when you pick it.",
                                {{"tag", release.tag}, {"newest", *newest}});
}

// Tells whether an update may move the selection. No selection or a Nightly follows; an imported
// build stays.
bool selection_follows_update(const std::optional<std::string>& selected, const std::vector<std::string>& installed) {
    if (!selected) return true;
    if (nightly_date(*selected)) return true;
    if (selected->size() > 8 && selected->starts_with("imported-")) return false;
    // Takes the first release tag as the newest, so `installed` must be ordered newest first. With
    // v3 and v2 installed, a selected v3 follows the update while v2 is taken as a deliberate
    // choice and stays.
    auto newest = std::ranges::find_if(installed, [](const std::string& tag) { return is_game_release_tag(tag); });
    return newest == installed.end() || *newest == *selected;
}

// Either hook may be empty. The remembered resources state is dropped last, after both hooks had
// their chance to change the files.
void after_version_installed(const Folders& folders, std::string_view tag, const InstallSeams& seams) {
    if (seams.stage_client_resources) seams.stage_client_resources(folders.versions(), tag);
    if (seams.add_missing_resource_parts) seams.add_missing_resource_parts(tag);
    forget_resources_state();
}

base::Result<void> install_release_build(const InstallContext& context, const Release& release,
                                             const base::Progress& progress) {
    const auto& folders = context.upkeep.folders;
    const std::string& tag = release.tag;
    // Must precede each use of the tag in a path, above all the staging folder, which is deleted
    // as a tree.
    if (!is_plain_tag(tag)) return base::fail(not_a_release_text(tag));
    if (!release.asset) return base::fail(fmt::format("{} has no build for this platform.", tag));
    auto names = game_asset_names_for(context.platform);
    if (!names) return base::fail(fmt::format("{} has no build for this platform.", tag));
    auto archive = release_asset_name(release, names->primary, names->fallback);
    if (!archive)
        return base::fail(i18n::translate_with("{tag} has no build for the selected game architecture.", {{"tag", tag}}));
    if (context.upkeep.runs_from(folders.version(tag))) return base::fail(running_text(tag));
    // Fetched before staging is touched, so a release without a valid digest costs no download.
    TORVANE_TRY_ASSIGN(auto digest, expected_digest(context, release, *archive));

    const auto requested = requested_game_architecture(context.platform.native, context.platform.setting);
    // Lies in the versions folder so that the final move is a rename within one folder tree. What
    // an earlier attempt left under this name is removed first.
    const fs::path staging = folders.versions() / fmt::format(".{}.partial", tag);
    (void)remove_tree(staging);
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (ec) return base::fail(base::file_error(staging, ec.value()));

    const auto& report = progress;
    // The archive is unpacked only after its digest matched the signed one.
    TORVANE_TRY(http_agent::download_with_sha256(context.source.session, release.asset->url, release.asset->size, digest,
                                                 staging / "download", report, context.source.web));
    // Unpacked into a sub-folder of its own, so the `download` file is not counted when build_root
    // looks for a single top folder.
    TORVANE_TRY(unpack_build_archive(staging / "download", release.asset->url, staging / "unpacked"));
    report(0.97f);

    TORVANE_TRY_ASSIGN(auto root, build_root(staging / "unpacked"));
    // Checked before the swap, so an archive without the client program cannot displace a working
    // build.
    auto client = platform::entry_info(root / platform::client_program);
    if (!client || client->kind == platform::EntryKind::Missing)
        return base::fail(fmt::format("The download has no {}", platform::client_program));
    // Archives with other names get no architecture file. `requested` holds the resolved value, so
    // a setting of Auto is recorded as X64.
    if (auto binary = asset_architecture(release.asset->url))
        TORVANE_TRY(platform::write_atomically(root / architecture_file,
                                               write_installed_architecture({requested, *binary})));
    TORVANE_TRY(swap_in(context, root, tag));
    (void)remove_tree(staging);
    after_version_installed(folders, tag, context.installed);
    report(1.0f);
    return {};
}

base::Result<std::string> install_game_release(const InstallContext& context, std::string_view requested,
                                                   bool update, const base::Progress& progress) {
    const auto& upkeep = context.upkeep;
    TORVANE_TRY_ASSIGN(auto releases, fetch_game_releases(context.source, context.platform));
    Release release;
    if (requested == "latest") {
        // Takes the first match, so the list's order decides which release is latest; prereleases
        // and releases without a build are passed over.
        auto newest = std::ranges::find_if(releases, [](const Release& r) { return r.asset && !r.prerelease; });
        if (newest == releases.end()) return base::fail("No release has a build for this platform yet.");
        release = *newest;
    } else {
        TORVANE_TRY_ASSIGN(release, choose_release(releases, requested));
        if (!release.asset) return base::fail(fmt::format("{} has no build for this platform.", release.tag));
    }
    // Read before the install: afterwards the list would hold the new build too, and both the
    // rollback test and the selection test would compare it with itself.
    const auto installed = installed_versions(upkeep.folders);
    const auto notice = rollback_notice(release, installed);
    if (notice) upkeep.notice(*notice);

    TORVANE_TRY(install_release_build(context, release, progress));

    const bool nightly = release.github_tag.has_value();
    // The build is already in place, so a failed mark is only reported as a notice.
    if (update && nightly)
        if (auto marked = mark_auto_installed(upkeep.folders, release.tag); !marked)
            upkeep.notice(fmt::format("Could not mark updated Nightly {}: {}", release.tag, marked.error().message()));
    // A direct install always takes the selection. An update takes it only when it is no rollback
    // and the current selection is one that follows.
    const auto follows = [&](const settings::Settings& record) {
        return !update || (!notice && selection_follows_update(record.selected, installed));
    };
    if (follows(settings::load_settings(upkeep.folders)))
        TORVANE_TRY(settings::change_settings(upkeep.folders, [&](settings::Settings& now) -> base::Result<void> {
            // Tested again on the record being changed, because the selection may have moved since
            // the first reading. That first test spares a settings write when nothing would
            // change.
            if (follows(now)) now.selected = release.tag;
            return {};
        }));
    // Cleanup waits until the new selection is saved, and a pruning failure does not undo a
    // finished install.
    if (update && nightly) retire_old_nightlies(upkeep, release.tag);
    (void)prune_installed_versions(upkeep);
    // The resolved tag, which a caller who asked for `latest` does not know yet.
    return release.tag;
}

}  // namespace game_builds
