// The automatic update of registry content over instances, at start and before a game,
// and what the player should be told. Blocking: never call it on the window's thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.hpp"
#include "content/installs.hpp"
#include "content/registry_client.hpp"
#include "instances/list.hpp"

namespace mods_page {

struct SweepRecord {
    instances::ListedInstance instance;
    bool build_present = false;      // the instance's game build is installed
    std::uint32_t build_number = 0;  // read from that build, handed on
    bool native_ok = true;           // its native mods may be replaced
};

struct SweepResult {
    std::vector<std::string> notices;
    std::vector<std::string> updated;  // names of the instances whose native mods were replaced
};

// Whether an instance's native mods may be replaced: never just before its game
// starts (its native build was compiled against the mods it has), nor on a
// Nightly, played as it is (`tag`) or as the base of a local native build
// (`native_base`, the base that build recorded).
bool native_mods_replaceable(std::string_view tag, const std::optional<std::string>& native_base, bool before_play);

SweepResult auto_update_instances(content::Registry& registry, const std::filesystem::path& launcher_home,
                                  std::span<const SweepRecord> records,
                                  const base::Progress& progress = {});

}  // namespace mods_page
