// Which game revision a native build compiles: the one the mods pin (the
// newest by commit date when they differ), else the base version's, moved
// when mods that name a hooks API level do not fit it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "native_mods/dependencies.hpp"
#include "native_mods/mod_folder.hpp"
#include "native_mods/revisions.hpp"

namespace native_mods {

// The questions asked about revisions, so the choice can be tested without GitHub.
struct RevisionLookups {
    std::function<base::Result<std::string>(std::string_view tag)> tag_commit;
    // The committer date of a game commit (the launcher's repository, then the game's).
    std::function<base::Result<std::string>(std::string_view commit)> commit_date;
    std::function<std::optional<std::uint32_t>(std::string_view revision)> hooks_api_at;
    std::function<std::optional<std::vector<HookPoint>>(std::string_view revision)> hook_points_at;
};
RevisionLookups github_revision_lookups(const GithubContext& github);

// The base version of a build, and its native-mods.json when it is itself a native build.
struct BaseVersion {
    struct NativeRecord {
        std::string base;
        std::string torvane;
        std::optional<std::string> base_torvane;
        bool on_base = false;
    };
    std::string tag;
    std::optional<NativeRecord> record;
    bool stay_on_base = false;  // asked for, or the record's own `on_base`
    std::string base_tag() const { return record ? record->base : tag; }
};

base::Result<std::string> base_game_revision(const BaseVersion& base, const RevisionLookups& lookups);

struct RevisionChoice {
    std::string revision;
    std::vector<std::string> pinned_by;  // the mods that pin it, in list order
};
// `mods`: those naming no hooks API level.
base::Result<RevisionChoice> choose_native_game_revision(std::span<const NativeModInput> mods, const BaseVersion& base,
                                                         const RevisionLookups& lookups);

struct RevisionFacts {
    std::optional<std::uint32_t> api_level;
    std::optional<std::vector<HookPoint>> hook_points;
};

// The mods' own selections, each in list order.
// The mods naming a hook points (hooks API) level.
std::vector<const NativeModInput*> mods_with_hook_points(std::span<const NativeModInput> mods);
// "{id} (hook points v{level})" for each of `api_mods` the revision's facts do not fit.
std::vector<std::string> hook_point_misses(std::span<const NativeModInput* const> api_mods, const RevisionFacts& facts);
// The game revisions the mods were made for, where they name one.
std::vector<std::string_view> mod_revisions(std::span<const NativeModInput> mods);
// The ids of the mods made for exactly `revision` (byte for byte).
std::vector<std::string> mods_of_revision(std::span<const NativeModInput> mods, std::string_view revision);
// The mixins tool revisions the mods were made for, where they name one.
std::vector<std::string_view> mod_mixins_revisions(std::span<const NativeModInput> mods);
// The mods naming no hooks API level, copied.
std::vector<NativeModInput> mods_without_hook_points(std::span<const NativeModInput> mods);
// The mods at `positions`, copied in that order; every position lies in the list.
std::vector<NativeModInput> mods_in_order(std::span<const NativeModInput> mods, std::span<const std::size_t> positions);
// One node per mod for the dependency order, paired by position with its
// dependencies (as many nodes as the shorter list has entries).
std::vector<DependencyNode> dependency_nodes(std::span<const NativeModInput> mods,
                                             std::span<const std::vector<Dependency>> dependencies);

bool native_mod_fits(const NativeModInput& mod, const RevisionFacts& facts);
// Whether the mods naming a hooks API level may move the build to the
// revision they pin: none of the others pins one.
bool api_mods_may_follow(std::span<const NativeModInput> mods);
// The revision every mod naming a hooks API level fits: `revision`, else the
// one those mods pin (when `may_follow`), else the base tag's.
base::Result<std::string> fit_native_mods_to_revision(std::span<const NativeModInput> mods, const std::string& revision,
                                                      bool may_follow, const std::string& base_tag,
                                                      const RevisionLookups& lookups);

}  // namespace native_mods
