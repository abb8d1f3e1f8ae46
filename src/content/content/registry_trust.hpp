// What the player trusts when they install from the registry: who made it,
// whether it is signed, native code, and what a mod may do.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/registry_client.hpp"
#include "torvane-mods/enums.hpp"

namespace content {

// "see your position, health and the time" and the others, one per capability.
std::string_view capability_sentence(torvane_mods::Capability capability);
std::string registry_policy_address();

// How a native mod fits the game build in play; none when it fits or the
// build can't be read. The native build supplies it.
using NativeFitNote = std::function<std::optional<std::string>(
    std::string_view build, std::string_view id, std::optional<std::uint32_t> hooks, std::string_view pinned,
    const std::vector<torvane_mods::BrokenOn>& broken_on)>;

// The notes in order; none when the index can't be loaded or lacks the project.
std::vector<std::string> registry_trust_notes(Registry& registry, std::string_view id,
                                              std::optional<std::string_view> build = std::nullopt,
                                              const NativeFitNote& fit = {});

}  // namespace content
