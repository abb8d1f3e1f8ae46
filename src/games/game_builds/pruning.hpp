// Old game builds removed after an install: the newest few releases and
// automatically installed Nightlies stay, with every selected or pinned one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_builds/installed_builds.hpp"
#include "run_context/folders.hpp"

namespace game_builds {

// What keeping the installed builds in order needs of the rest of the launcher.
struct BuildUpkeep {
    const run_context::Folders& folders;
    // `in_use` answers whether a game runs from a build folder (the runtime slots).
    Removal removal;
    // The versions instances pin (instances.json is kept above this module).
    std::function<std::vector<std::string>()> pinned_versions;
    // Pins the instance whose id is "nightly", when it follows dated Nightlies, to a new one.
    std::function<void(std::string_view tag)> follow_nightly;
    // Notices, one line each (the command line: standard error).
    std::function<void(std::string_view line)> warn;

    void notice(std::string_view line) const {
        if (warn) warn(line);
    }
    bool runs_from(const std::filesystem::path& build) const { return removal.in_use && removal.in_use(build); }
};

// The versions to remove, in walking order (newest first): beyond the newest
// `keep` of each kind (game releases, auto-installed Nightlies) and not in
// `kept`. A kept version still takes one of its kind's places.
std::vector<std::string> select_pruned_versions(const run_context::Folders& folders,
                                                const std::vector<std::string>& installed, std::uint64_t keep,
                                                const std::vector<std::string>& kept);
// The auto-installed Nightlies that a new one makes superfluous: neither it,
// the selected version nor one of `kept`.
std::vector<std::string> select_superseded_nightlies(const run_context::Folders& folders,
                                                     const std::vector<std::string>& installed,
                                                     std::string_view new_tag,
                                                     const std::optional<std::string>& selected,
                                                     const std::vector<std::string>& kept);
// Does nothing unless the settings ask for it; returns the removed tags.
std::vector<std::string> prune_installed_versions(const BuildUpkeep& upkeep);
// After a Nightly install: older auto-installed Nightlies that nothing selects or pins go.
void retire_old_nightlies(const BuildUpkeep& upkeep, std::string_view new_tag);

}  // namespace game_builds
