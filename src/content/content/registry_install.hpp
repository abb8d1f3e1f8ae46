// Installing registry projects into an instance: the version picked, the
// file checked by the registry, placed by its kind and recorded; the
// revocations applied to what is installed.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.hpp"
#include "content/registry_client.hpp"
#include "content/sources.hpp"
#include "installed/entries.hpp"
#include "torvane-mods/index.hpp"

namespace content {

// A last look at the downloaded file before it is placed.
using FileCheck = std::function<base::Result<void>(const std::filesystem::path&)>;

struct RegistryInstall {
    const torvane_mods::Index& index;
    bool local_files = false;  // the index is local: "file://" addresses are read
    const torvane_mods::Project& project;
    const torvane_mods::Version& version;
    std::filesystem::path instance;
};

base::Result<installed::Entry> install_registry_version(http_agent::Session& session,
                                                            const RegistryInstall& install, const FileCheck& check,
                                                            const base::Progress& progress);
// The same, then a mod is switched on; a failed switch leaves the install in place.
base::Result<installed::Entry> install_and_enable_registry_version(http_agent::Session& session,
                                                                       const RegistryInstall& install,
                                                                       const base::Progress& progress);

// The mod id torvane-mods.txt switches an entry under: torvane-mods/{id}(.tvmod)
// or torvane-native-mods/{id}.tvnmod; none for other files.
std::optional<std::string> installed_mod_id(const installed::Entry& entry);

// The first version for the game that isn't taken down or too new for the
// API level; else why none can be installed.
base::Result<const torvane_mods::Version*> pick_registry_version(const torvane_mods::Index& index,
                                                                     const torvane_mods::Project& project,
                                                                     std::optional<std::uint32_t> api_level);
// A project from the browser into an instance, switched on: one entry.
base::Result<std::vector<installed::Entry>> install_registry_item(Registry& registry, const ModrinthHit& hit,
                                                                      const std::filesystem::path& instance,
                                                                      const base::Progress& progress);
struct FetchedDatapack {
    std::filesystem::path file;
    std::string version;
};
base::Result<FetchedDatapack> fetch_registry_datapack(Registry& registry, const ModrinthHit& hit,
                                                          const std::filesystem::path& folder,
                                                          const base::Progress& progress);

// Switches revoked mods off and names revoked packs; one message each.
std::vector<std::string> turn_off_revoked_content(const torvane_mods::Index& index,
                                                  const std::filesystem::path& folder);
// The revocation of an installed entry (its checksum with any "SHA-256:" prefixes dropped).
std::optional<torvane_mods::Revoked> find_entry_revocation(std::string_view project, std::string_view checksum,
                                                           const torvane_mods::Index& index);

// Starts a detached thread with a job; the launch path passes the
// launcher's guarded thread starter.
using ThreadStarter = std::function<void(std::function<void()>)>;
// Before the game starts in `folder`: what the disk cache revokes is off now
// (messages on standard error), and a fresh index is applied in the background.
void check_revoked_before_launch(const std::filesystem::path& folder, const std::filesystem::path& game_home,
                                 std::function<base::Result<SharedIndex>()> load_index,
                                 const ThreadStarter& start);

}  // namespace content
