// The trait-method injections of a build's native mods: each checked, its injection
// point resolved (a target, or a hook of the game's catalog), its dispatch helper written
// into the mod's copied folder for the mixins tool; and the hand-off of their records to
// the client's mod API, as the game's own build takes them or generated into its module.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "base/error.hpp"
#include "native_mods/mod_folder.hpp"
#include "torvane-mod-api-gen/trait_injection.hpp"

namespace native_mods {

// `mods` in build order, their folders fresh copies: a folder that went through this once
// is refused (its helpers are there already). Records: mods in order, injections in file
// order. The first failure ends it; what was written before stays.
base::Result<std::vector<mod_api_gen::TraitInjection>> prepare_trait_injections(
    std::span<const NativeModInput> mods, const std::filesystem::path& game_source);

// In the staged workspace: the injections file when the client generates its own mod API
// (a `torvane-mod-api-gen` build-dependency), else the records applied to its
// generated.rs, left as it was on a failure.
base::Result<void> hand_injections_to_mod_api(const std::filesystem::path& workspace,
                                              std::span<const mod_api_gen::TraitInjection> records);

}  // namespace native_mods
