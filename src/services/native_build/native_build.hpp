// Native builds among the installed game versions: old ones removed after a
// new build, never one that is in use, pinned, selected or running.
#pragma once

#include <string_view>
#include <vector>
#include <string>

#include "game_builds/pruning.hpp"
#include "native_mods/build_folders.hpp"
#include "run_context/run_context.hpp"

namespace native_build {

// After a successful build of `in_use`: of the other native builds nothing
// pins or selects, the three newest (by their .installed marker) stay and
// the rest go unless a game runs from them. A failed removal waits for the
// next build. Returns the removed tags.
// The native builds among the installed tags ("native-" and more), each with
// the time its install finished (its .installed marker's), or the epoch when
// the marker cannot be read, so such a build counts as the oldest.
std::vector<native_mods::NativeBuildCandidate> native_build_install_times(std::vector<std::string> tags,
                                                                          const run_context::Folders& folders);
std::vector<std::string> prune_native_builds(const game_builds::BuildUpkeep& upkeep, std::string_view in_use);

}  // namespace native_build
