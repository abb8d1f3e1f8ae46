// Where port folders live, how they are named, and reading one into a `Port`.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"
#include "platform/process.hpp"
#include "torvane-port-pack/carried.hpp"
#include "torvane-port-pack/fetched.hpp"
#include "torvane-port-pack/pack.hpp"

namespace ports {

struct Port {
    std::string name;  // the folder's own name, invalid UTF-8 shown as U+FFFD
    std::filesystem::path dir;
    torvane_port_pack::Pack pack;
    std::vector<torvane_port_pack::fetch::Outcome> fetched;
    std::vector<std::filesystem::path> dev_mods;  // the carried mods that load
    std::vector<std::string> notes;              // what is left off, sorted, no repeats

    // `pack.name`, else the folder's name.
    const std::string& display_name() const { return pack.name.empty() ? name : pack.name; }
};

std::filesystem::path ports_dir(const std::filesystem::path& game_home);
std::filesystem::path port_home_dir(const std::filesystem::path& port_folder);

// The runs of ASCII letters and digits, lower-cased and joined with "-";
// "pack" when there is none.
std::string port_folder_name(std::string_view pack_name);

// A port folder: its pack.json must read as a pack; carried mods that do not
// load, jars only on CurseForge and packs not available become notes.
platform::Result<Port> read_port(const std::filesystem::path& folder,
                                 const torvane_port_pack::ManifestCheck& check = {});
// Every readable port of the folder, by display name in ASCII lower case;
// an unlistable folder gives none.
std::vector<Port> read_ports_in(const std::filesystem::path& folder,
                                const torvane_port_pack::ManifestCheck& check = {});

}  // namespace ports

namespace ports {

// <port>/mods/*/carry folders holding a torvane-mod.toml file, sorted.
std::vector<std::filesystem::path> carried_mod_dirs(const std::filesystem::path& port_folder);
// The entries staged in <port>/resourcepacks, by name.
std::vector<std::filesystem::path> staged_resource_packs(const std::filesystem::path& port_folder);

// Plays the port: its home folder becomes the data root (options.txt taken
// from the game home once) and each loadable carried mod is passed as
// "--dev-mod {folder}".
platform::Result<void> apply_pack_to_command(platform::Command& command, const std::filesystem::path& port_folder,
                                             const std::filesystem::path& game_home,
                                             const torvane_port_pack::ManifestCheck& check = {});

}  // namespace ports
