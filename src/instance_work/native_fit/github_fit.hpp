// The fit check bound to a run: the played game from the instance's build
// records, its installed versions and GitHub, and the browser's fit line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/registry_trust.hpp"
#include "native_fit/native_fit.hpp"
#include "native_mods/revisions.hpp"
#include "run_context/folders.hpp"

namespace native_fit {

// The installed version a native build starts from: the selected one (an
// imported build's base in its place) unless skipped, else the first release
// or nightly of `installed`.
std::optional<std::string> native_base_version(const run_context::Folders& folders, std::optional<std::string> selected,
                                               bool skip_selected, const std::vector<std::string>& installed);

PlayedGameLookups github_played_game_lookups(const run_context::Folders& folders,
                                             const native_mods::GithubContext& github);

// The browser's fit line for native mods shown for `instance`.
content::NativeFitNote fit_note(std::filesystem::path instance, Caches& caches, PlayedGameLookups lookups);

}  // namespace native_fit
