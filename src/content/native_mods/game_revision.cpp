/*
 * Chooses the game commit to build and adjusts it for mods that use the hooks API.
 * `choose_native_game_revision` settles on a commit from the mods' pins or the base version;
 * `fit_native_mods_to_revision` then keeps it or moves to another candidate that suits the hooks
 * API mods. Questions about revisions go through `RevisionLookups`, and the answers about one
 * revision are gathered in `RevisionFacts`, which `native_mod_fits` judges. The selection helpers
 * split and reorder the mod list for these steps.
 */
#include "native_mods/game_revision.hpp"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace native_mods {
namespace {

std::string not_a_commit(std::string_view revision) {
    return fmt::format("{} is not a Torvane commit (40 hex digits).", revision);
}

// A hook lacking either a name or a version puts no demand on the revision's hook points.
bool versioned_use(const NativeHook& hook) { return hook.named && hook.hook_version; }

bool wants_hook_points(const std::vector<const NativeModInput*>& api_mods) {
    return std::any_of(api_mods.begin(), api_mods.end(), [](const NativeModInput* mod) {
        return std::any_of(mod->hooks.begin(), mod->hooks.end(), versioned_use);
    });
}

// Hook points are looked up only when some mod has a versioned hook. Left empty otherwise, they do
// no harm, since `native_mod_fits` then accepts mods without versioned hooks.
RevisionFacts facts_of(const std::string& revision, bool hook_points, const RevisionLookups& lookups) {
    RevisionFacts facts;
    facts.api_level = lookups.hooks_api_at(revision);
    if (hook_points) facts.hook_points = lookups.hook_points_at(revision);
    return facts;
}

bool all_fit(const std::vector<const NativeModInput*>& api_mods, const RevisionFacts& facts) {
    return std::all_of(api_mods.begin(), api_mods.end(), [&](const NativeModInput* mod) { return native_mod_fits(*mod, facts); });
}

}  // namespace

// The lambdas keep a reference to `github`, so the context must outlive the returned lookups.
RevisionLookups github_revision_lookups(const GithubContext& github) {
    RevisionLookups lookups;
    lookups.tag_commit = [&github](std::string_view tag) { return resolve_game_commit(github, tag); };
    lookups.commit_date = [&github](std::string_view commit) {
        // If both repositories fail, the error handed back is the one from the second.
        auto date = commit_date(github, github.repositories.launcher, commit);
        if (!date) date = commit_date(github, github.repositories.game, commit);
        return date;
    };
    lookups.hooks_api_at = [&github](std::string_view revision) { return native_hooks_api_of_revision(github, revision); };
    lookups.hook_points_at = [&github](std::string_view revision) { return revision_hooks(github, revision); };
    return lookups;
}

// The result points into `mods`, so it is valid only while that storage stays in place.
std::vector<const NativeModInput*> mods_with_hook_points(std::span<const NativeModInput> mods) {
    std::vector<const NativeModInput*> api_mods;
    for (const auto& mod : mods)
        if (mod.hooks_api) api_mods.push_back(&mod);
    return api_mods;
}

std::vector<std::string> hook_point_misses(std::span<const NativeModInput* const> api_mods, const RevisionFacts& facts) {
    std::vector<std::string> misses;
    for (const auto* mod : api_mods)
        if (mod->hooks_api && !native_mod_fits(*mod, facts))
            misses.push_back(fmt::format("{} (hook points v{})", mod->id, *mod->hooks_api));
    return misses;
}

std::vector<std::string_view> mod_revisions(std::span<const NativeModInput> mods) {
    std::vector<std::string_view> revisions;
    for (const auto& mod : mods)
        if (mod.pinned_revision) revisions.push_back(*mod.pinned_revision);
    return revisions;
}

std::vector<std::string> mods_of_revision(std::span<const NativeModInput> mods, std::string_view revision) {
    std::vector<std::string> ids;
    for (const auto& mod : mods)
        if (mod.pinned_revision && *mod.pinned_revision == revision) ids.push_back(mod.id);
    return ids;
}

std::vector<std::string_view> mod_mixins_revisions(std::span<const NativeModInput> mods) {
    std::vector<std::string_view> revisions;
    for (const auto& mod : mods)
        if (mod.mixins) revisions.push_back(*mod.mixins);
    return revisions;
}

std::vector<NativeModInput> mods_without_hook_points(std::span<const NativeModInput> mods) {
    std::vector<NativeModInput> kept;
    for (const auto& mod : mods)
        if (!mod.hooks_api) kept.push_back(mod);
    return kept;
}

std::vector<NativeModInput> mods_in_order(std::span<const NativeModInput> mods, std::span<const std::size_t> positions) {
    std::vector<NativeModInput> ordered;
    ordered.reserve(positions.size());
    for (const auto at : positions) ordered.push_back(mods[at]);
    return ordered;
}

std::vector<DependencyNode> dependency_nodes(std::span<const NativeModInput> mods,
                                             std::span<const std::vector<Dependency>> dependencies) {
    std::vector<DependencyNode> nodes;
    // `has_api` is true for a mod with a crate folder, whether or not it names a hooks API level.
    for (std::size_t i = 0; i < mods.size() && i < dependencies.size(); ++i)
        nodes.push_back({mods[i].id, mods[i].version, dependencies[i], mods[i].crate_dir.has_value()});
    return nodes;
}

// A plain base version resolves its tag. For a native build, the recorded base commit wins when
// there is one; next, the record's base tag is resolved if the build stays on its base or the
// mismatch check objects; otherwise the commit that build was made from is reused.
base::Result<std::string> base_game_revision(const BaseVersion& base, const RevisionLookups& lookups) {
    if (!base.record) return lookups.tag_commit(base.tag);
    const auto& record = *base.record;
    if (record.base_torvane) return *record.base_torvane;
    if (base.stay_on_base || base_revision_mismatch(record.base, record.torvane, std::nullopt))
        return lookups.tag_commit(record.base);
    return record.torvane;
}

base::Result<RevisionChoice> choose_native_game_revision(std::span<const NativeModInput> mods, const BaseVersion& base,
                                                         const RevisionLookups& lookups) {
    RevisionChoice choice;
    // Staying on the base ignores the mods' pins altogether, so `pinned_by` stays empty.
    if (base.stay_on_base) {
        TORVANE_TRY_ASSIGN(choice.revision, base_game_revision(base, lookups));
        return choice;
    }
    std::vector<std::string> revisions;
    for (const auto revision : mod_revisions(mods)) revisions.emplace_back(revision);
    // `std::unique` drops only neighbouring duplicates, hence the sort. Three mods pinning A, B
    // and A leave two revisions, while A and A leave one and need no date lookup.
    std::sort(revisions.begin(), revisions.end());
    revisions.erase(std::unique(revisions.begin(), revisions.end()), revisions.end());
    if (revisions.size() >= 2) {
        // Each pin is checked before the first date lookup, so a malformed one fails without
        // asking about any date.
        for (const auto& revision : revisions)
            if (!is_commit_hash(revision)) return base::fail(not_a_commit(revision));
        std::string newest, newest_date;
        for (const auto& revision : revisions) {
            auto date = lookups.commit_date(revision);
            if (!date)
                return base::fail(fmt::format("Can't tell which of the mods' Torvane revisions is newest: {}",
                                              date.error().message()));
            // The date strings decide first and the hash breaks ties, so the result does not
            // depend on mod order: for equal dates, hashes starting a1 and b2 yield b2. The empty
            // check admits the first revision.
            if (newest.empty() || std::tie(*date, revision) >= std::tie(newest_date, newest)) {
                newest = revision;
                newest_date = *date;
            }
        }
        choice.revision = newest;
    } else if (revisions.size() == 1) {
        if (!is_commit_hash(revisions.front())) return base::fail(not_a_commit(revisions.front()));
        choice.revision = revisions.front();
    } else {
        TORVANE_TRY_ASSIGN(choice.revision, base_game_revision(base, lookups));
        if (!is_commit_hash(choice.revision)) return base::fail(not_a_commit(choice.revision));
    }
    // When the revision came from the base, no mod here has a pin, so this list is empty.
    choice.pinned_by = mods_of_revision(mods, choice.revision);
    return choice;
}

bool native_mod_fits(const NativeModInput& mod, const RevisionFacts& facts) {
    // With an unknown API level nothing fits, not even a mod without hooks.
    if (!facts.api_level) return false;
    // The mod's level is a minimum: a mod at level 3 fits revisions at 3 or 5, but not at 2.
    if (mod.hooks_api && *mod.hooks_api > *facts.api_level) return false;
    if (mod.hooks.empty()) return true;
    const bool versioned = std::any_of(mod.hooks.begin(), mod.hooks.end(), versioned_use);
    // Without a list of hook points a versioned hook cannot be confirmed, so the mod fits only if
    // it has none.
    if (!facts.hook_points) return !versioned;
    return std::all_of(mod.hooks.begin(), mod.hooks.end(), [&](const NativeHook& hook) {
        if (!versioned_use(hook)) return true;
        // The point and version are looked up as a pair; having the same point at another version
        // is not enough.
        const HookPoint point{hook.point, *hook.hook_version};
        return std::find(facts.hook_points->begin(), facts.hook_points->end(), point) != facts.hook_points->end();
    });
}

bool api_mods_may_follow(std::span<const NativeModInput> mods) {
    return std::none_of(mods.begin(), mods.end(),
                        [](const NativeModInput& mod) { return !mod.hooks_api && mod.pinned_revision; });
}

// Candidates are tried in a fixed order: the given revision, the single commit pinned by the hooks
// API mods, then the base tag's commit. One is accepted only if all those mods fit it. With no
// such mod, the revision comes back unchanged and no lookup is made.
base::Result<std::string> fit_native_mods_to_revision(std::span<const NativeModInput> mods, const std::string& revision,
                                                      bool may_follow, const std::string& base_tag,
                                                      const RevisionLookups& lookups) {
    const auto api_mods = mods_with_hook_points(mods);
    if (api_mods.empty()) return revision;
    const bool hook_points = wants_hook_points(api_mods);
    if (all_fit(api_mods, facts_of(revision, hook_points, lookups))) return revision;
    if (may_follow) {
        std::vector<std::string> pins;
        for (const auto* mod : api_mods)
            if (mod->pinned_revision) pins.push_back(*mod->pinned_revision);
        // Mods without a pin do not stand in the way: pins A, none, A allow a move to A, while A
        // and B rule this candidate out.
        const bool one = !pins.empty() && std::all_of(pins.begin(), pins.end(), [&](const auto& p) { return p == pins.front(); });
        if (one && is_commit_hash(pins.front()) && all_fit(api_mods, facts_of(pins.front(), hook_points, lookups)))
            return pins.front();
    }
    // A failed tag lookup is not reported itself; it merely removes this candidate. The inequality
    // avoids testing the starting revision twice.
    if (auto base = lookups.tag_commit(base_tag);
        base && *base != revision && all_fit(api_mods, facts_of(*base, hook_points, lookups)))
        return *base;
    // The message lists the mods that miss at the starting revision, not at the fallbacks,
    // matching the short hash it names.
    const auto unfit = hook_point_misses(api_mods, facts_of(revision, hook_points, lookups));
    return base::fail(fmt::format("Torvane {} doesn't have the native hook points these mods use: {}. Update Torvane or the mods.",
                                  revision.substr(0, 7), fmt::join(unfit, ", ")));
}

}  // namespace native_mods
