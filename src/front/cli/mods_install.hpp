#pragma once
// `mods install` and `mods update`: a project (and what it needs) into the
// instance the group's shared steps chose, and updates of what the browser
// installed there.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "backend/folders.hpp"
#include "content/carried.hpp"
#include "content/installs.hpp"
#include "content/registry_client.hpp"
#include "cli/command.hpp"
#include "instances/list.hpp"
#include "base/error.hpp"

namespace cli {

// What a data pack fetched into a world gives back.
struct FetchedDatapack {
    std::string file;     // its name in the world's datapacks folder
    std::string version;  // the installed version's number
    std::vector<std::pair<std::string, std::uint64_t>> runs;
    std::vector<std::pair<std::string, std::uint64_t>> not_read;
    std::string support;  // the data-pack support summary of the two lists
};

// What the group's shared steps settled, and the services that live elsewhere.
struct ModsInstallRun {
    std::filesystem::path instance;           // the instance's working folder
    std::optional<content::JavaTarget> java;  // set for a Java-edition instance
    const backend::Folders* folders = nullptr;
    // The source behind a source id; none for CurseForge.
    std::function<std::shared_ptr<const content::ModSource>(shared_enums::SourceId)> source_backend;
    // The registry way and the carrying of Java mods (install_content's other ways).
    content::InstallWays ways;
    // A world folder of the instance by folder or world name, and its name;
    // none when the build has no world support.
    std::function<base::Result<std::pair<std::filesystem::path, std::string>>(std::string_view)> find_world;
    std::function<base::Result<FetchedDatapack>(const content::ModSource&, const content::ContentHit&, bool,
                                                    const std::filesystem::path&)>
        fetch_datapack;
    // A registry modpack installed as its own profile.
    std::function<base::Result<void>(const content::ContentHit&, bool json)> install_registry_modpack;
};

// The run of the group's shared steps for `install` and `update`:
// `instance` none for the game home, `everything` the install's choice.
ModsInstallRun mods_install_run(const backend::Folders& folders, content::Registry& registry,
                                const std::optional<instances::ListedInstance>& instance,
                                const std::filesystem::path& folder, bool everything);

// The pack porting tool's port check that `mods install` and `mods check` run;
// none when this build has none.
content::CheckModFile port_check();

base::Result<void> mods_install(const ModsCommand::Install& command, const ModsInstallRun& run, bool json);
base::Result<void> mods_update(const ModsCommand::Update& command, const ModsInstallRun& run, bool json);

// "torvane-native-mods/…​.tvnmod".
bool is_native_bundle_path(std::string_view file);

}  // namespace cli
