/*
 * Picks the installed builds that may go and deletes them. The select functions decide from tags,
 * markers and the lists they are given; the functions that take a BuildUpkeep gather settings and
 * pins, ask whether a game runs from a build, and remove it. Pruning keeps a number of builds of
 * each kind and sends notices, while retiring Nightlies keeps no count and ignores failed
 * removals.
 */
#include "game_builds/pruning.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game_builds/tags.hpp"
#include "settings/settings.hpp"

namespace game_builds {
using run_context::Folders;
namespace {

bool listed(const std::vector<std::string>& list, std::string_view tag) { return std::ranges::find(list, tag) != list.end(); }

// Both tests are needed: a dated tag without the marker is a Nightly installed by hand, which
// neither selection may remove.
bool auto_installed_nightly(const Folders& folders, const std::string& tag) {
    return nightly_date(tag).has_value() && folders.has_auto_installed_marker(tag);
}

}  // namespace

// `installed` must be newest first, because the counters simply count in walking order.
std::vector<std::string> select_pruned_versions(const Folders& folders, const std::vector<std::string>& installed,
                                                std::uint64_t keep, const std::vector<std::string>& kept) {
    std::vector<std::string> doomed;
    std::uint64_t releases = 0, nightlies = 0;
    for (const auto& tag : installed) {
        std::uint64_t* counter = is_game_release_tag(tag)                  ? &releases
                                 : auto_installed_nightly(folders, tag) ? &nightlies
                                                                        : nullptr;
        if (!counter) continue;  // hand-installed Nightlies, imported and local builds
        // The count goes up before `kept` is asked, so a kept build uses up a place. With keep 2,
        // releases D, C, B, A and B kept, B is third but stays, and A goes. With keep 0 each
        // counted build outside `kept` goes.
        if (++*counter > keep && !listed(kept, tag)) doomed.push_back(tag);
    }
    return doomed;
}

std::vector<std::string> select_superseded_nightlies(const Folders& folders, const std::vector<std::string>& installed,
                                                     std::string_view new_tag,
                                                     const std::optional<std::string>& selected,
                                                     const std::vector<std::string>& kept) {
    std::vector<std::string> doomed;
    // An empty `selected` is unequal to every tag, so without a selection this test protects
    // nothing.
    for (const auto& tag : installed)
        if (auto_installed_nightly(folders, tag) && tag != new_tag && tag != selected && !listed(kept, tag))
            doomed.push_back(tag);
    return doomed;
}

std::vector<std::string> prune_installed_versions(const BuildUpkeep& upkeep) {
    const auto settings = settings::load_settings(upkeep.folders);
    // Absent means on, as every view of the settings shows it.
    if (!settings.prune_old_versions.value_or(true)) return {};
    std::vector<std::string> kept;
    // With the selection among the kept tags, remove_version_folder is enough below: the build
    // selected here is not removed, so the selection need not move.
    if (settings.selected) kept.push_back(*settings.selected);
    if (upkeep.pinned_versions)
        for (auto& pinned : upkeep.pinned_versions()) kept.push_back(std::move(pinned));
    std::vector<std::string> removed;
    for (const auto& tag : select_pruned_versions(upkeep.folders, installed_versions(upkeep.folders),
                                                  settings.effective_keep_versions(), kept)) {
        // A running or undeletable build is reported and passed over. No other build goes in its
        // place, and its tag is left out of the result.
        if (upkeep.runs_from(upkeep.folders.version(tag))) {
            upkeep.notice(fmt::format("Keeping old version {}: the game is running from it.", tag));
            continue;
        }
        if (auto gone = remove_version_folder(upkeep.folders, tag, upkeep.removal); !gone) {
            upkeep.notice(fmt::format("Could not remove old version {}: {}", tag, gone.error().message()));
            continue;
        }
        upkeep.notice(fmt::format("Removed old version {}.", tag));
        removed.push_back(tag);
    }
    return removed;
}

void retire_old_nightlies(const BuildUpkeep& upkeep, std::string_view new_tag) {
    // Must come before the pins are read. An instance that follows Nightlies moves to `new_tag`
    // here; with the pins read first, the Nightly it just left would still count as pinned and
    // stay.
    if (upkeep.follow_nightly) upkeep.follow_nightly(new_tag);
    const auto selected = settings::load_settings(upkeep.folders).selected;
    const auto pinned = upkeep.pinned_versions ? upkeep.pinned_versions() : std::vector<std::string>{};
    for (const auto& tag :
         select_superseded_nightlies(upkeep.folders, installed_versions(upkeep.folders), new_tag, selected, pinned)) {
        // Best effort: a build that can't go now goes at a later install.
        if (!upkeep.runs_from(upkeep.folders.version(tag)))
            (void)remove_version_folder(upkeep.folders, tag, upkeep.removal);
    }
}

}  // namespace game_builds
