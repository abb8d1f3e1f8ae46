// Warnings for a build log when several mods inject at one place: the order
// their code runs in there is fixed, and a player combining mods should know it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "native_mods/mod_folder.hpp"

namespace native_mods {

// Same exact place first, then HEAD and RETURN at one place, then
// cancellable HEAD injections at a named hook point; never fails.
std::vector<std::string> hook_overlap_warnings(std::span<const NativeModInput> mods);

}  // namespace native_mods
