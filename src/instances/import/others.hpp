// Instances other launchers keep (the official launcher, Prism Launcher and
// MultiMC, ATLauncher, the CurseForge app, the Modrinth App), found without
// changing anything there, and copied into new Java Edition instances.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "instances/instances.hpp"
#include "json/value.hpp"
#include "mojang/mojang.hpp"
#include "sources/sources.hpp"

namespace imports {

struct FoundInstance {
    std::string name;
    std::filesystem::path game_dir;
    std::optional<std::string> minecraft;
    std::optional<std::string> loader_version;
    std::string loader_kind;
    std::string source;
    bool copy_listed_only = false;  // the folder is shared by several profiles
    bool operator==(const FoundInstance&) const = default;
};

struct UserFolders {
    std::filesystem::path home, data, config;
};
// $HOME, $XDG_DATA_HOME (else ~/.local/share), $XDG_CONFIG_HOME (else ~/.config).
std::optional<UserFolders> user_folders();

using sources::LauncherFolder;
// The paths that are folders (links count as what they name) named
// "instances" in any ASCII case: another launcher's instance folders.
std::vector<std::filesystem::path> instances_folders(std::vector<std::filesystem::path> paths);

// The usual folders of other launchers here, in search order.
std::vector<LauncherFolder> find_launcher_folders(const UserFolders& folders);

// Whether the path itself or a folder above it is named one of `names`:
// which launcher a folder given by hand belongs to.
bool path_under_named_folder(const std::filesystem::path& path, std::initializer_list<std::string_view> names);

std::vector<FoundInstance> list_other_instances(const std::filesystem::path& folder,
                                                const std::optional<std::string>& source = std::nullopt);
std::vector<FoundInstance> find_other_instances(const UserFolders& folders);

// One profile of launcher_profiles.json in the official folder `official`.
std::optional<FoundInstance> read_official_profile(const std::filesystem::path& official, const json::Value& profile);
std::optional<FoundInstance> read_multimc_instance(const std::filesystem::path& folder, std::string_view source);
std::optional<FoundInstance> read_atlauncher_instance(const std::filesystem::path& folder);
// Completed with the game the CurseForge app wrote for it: minecraftinstance.json,
// else the modpack's manifest.json; unchanged when neither names one.
FoundInstance read_curseforge_instance_game(FoundInstance found);
// The found instances whose folder is called `name`, each completed as above.
std::vector<FoundInstance> curseforge_instances_named(std::vector<FoundInstance> found, std::string_view name);

std::optional<instances::Loader> other_instance_loader(const FoundInstance& found);
// The seven keys the command line prints.
json::Value other_instance_json(const FoundInstance& found);

// Copies the game folder into `target` (made when missing): links are not
// followed and not copied, special files are skipped, the source is only read.
base::Result<void> copy_game_folder(const FoundInstance& found, const std::filesystem::path& target);
base::Result<instances::ListedInstance> import_other_instance(const instances::Roots& roots,
                                                                  const FoundInstance& found, std::string_view name,
                                                                  const std::optional<std::string>& minecraft,
                                                                  const mojang::Fetch& fetch);

}  // namespace imports
