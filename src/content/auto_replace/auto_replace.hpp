// Registry content kept up to date without the player: newer usable versions
// replace installed ones, a replacement that would take content away from the
// player's worlds is held back, and every replaced file is kept until a later
// run knows the replacement took.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/installs.hpp"
#include "content/registry_client.hpp"
#include "installed/auto.hpp"
#include "installed/entries.hpp"
#include "torvane-mods/index.hpp"

namespace auto_replace {

using installed::auto_::Kept;

struct InstanceFacts {
    std::uint32_t api_level = 0;
    bool home_pack = false;
    bool native_ok = false;
};

struct AutoReport {
    std::vector<std::string> updated;
    std::vector<std::string> held;
    std::vector<std::string> failed;
    bool native_changed = false;
};

// The `home` folder of an installed home pack.
bool is_home_pack_folder(const std::filesystem::path& folder);

// One run over an instance's registry entries; none when the index can't be
// had or the launcher data root can't hold the run's lock. A run holds an
// flock under `launcher_home` from start to end, so no other process settles
// the records of a run still in flight.
std::optional<AutoReport> auto_update(content::Registry& registry, const std::filesystem::path& launcher_home,
                                      const std::filesystem::path& instance, const InstanceFacts& facts,
                                      const base::Progress& progress);
// "Updated automatically: A 2, B 3.", then the held and the failed notices.
std::vector<std::string> auto_notices(const AutoReport& report);
const torvane_mods::Version* decide_replacement(const torvane_mods::Index& index, const installed::Entry& entry,
                                                const InstanceFacts& facts);
// The content ids the current package declares and the new one doesn't, sorted.
base::Result<std::vector<std::string>> lost_content_ids(const std::filesystem::path& current,
                                                            const std::filesystem::path& next);
// "block {id}", "item {id}"... of a packed mod, sorted, each once.
base::Result<std::vector<std::string>> content_ids(const std::filesystem::path& package);

// Records of other processes put back or forgotten, once no run is in flight
// (it waits for the run's lock under `launcher_home`).
base::Result<void> settle_kept_files(const std::filesystem::path& launcher_home,
                                         const std::filesystem::path& instance);
// The lock file of replacement runs under the launcher data root.
std::filesystem::path replacement_lock_path(const std::filesystem::path& launcher_home);
base::Result<void> restore_kept_file(const std::filesystem::path& instance, const Kept& kept);
bool replacement_took(const std::filesystem::path& instance, const Kept& kept);
std::vector<Kept> read_kept_list(const std::filesystem::path& instance);
base::Result<void> write_kept_list(const std::filesystem::path& instance, const std::vector<Kept>& list);

}  // namespace auto_replace
