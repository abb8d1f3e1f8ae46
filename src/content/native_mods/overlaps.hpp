// Warnings for a build log when several mods inject at one place: the order
// their code runs in there is fixed, and a player combining mods should know it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "native_mods/mod_folder.hpp"

namespace native_mods {

// One injection at a place: the mod it comes from and its hook entry.
struct PlacedInjection {
    const NativeModInput* mod;
    const NativeHook* hook;
};
// The distinct point kinds present ("HEAD", "RETURN", ...), sorted.
std::vector<std::string> injection_point_kinds(std::span<const PlacedInjection> injections);
// "{mod} ({kind})" for each injection in order; "{mod} ()" without a kind.
std::vector<std::string> injection_owner_labels(std::span<const PlacedInjection> injections);

// Same exact place first, then HEAD and RETURN at one place, then
// cancellable HEAD injections at a named hook point; never fails.
std::vector<std::string> hook_overlap_warnings(std::span<const NativeModInput> mods);

}  // namespace native_mods
