// The automatic update of registry content over instances, at start and before a game,
// and what the player should be told. Blocking: never call it on the window's thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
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
    std::uint8_t release_build = 1;  // 0 for a nightly build
};

struct SweepResult {
    std::vector<std::string> notices;
    std::vector<std::string> updated;  // names of the instances where something moved
};

SweepResult auto_update_instances(content::Registry& registry, const std::filesystem::path& launcher_home,
                                  std::span<const SweepRecord> records,
                                  const base::Progress& progress = {});

}  // namespace mods_page
