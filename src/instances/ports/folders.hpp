// Where port folders live, how they are named, and reading one into a `Port`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/error.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "torvane-port-pack/carried.hpp"
#include "torvane-port-pack/fetched.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/pack.hpp"
#include "torvane-port-pack/rows.hpp"
#include "torvane-port-pack/staging.hpp"

namespace ports {

struct Port {
    std::string name;  // the folder's own name, invalid UTF-8 shown as U+FFFD
    std::filesystem::path dir;
    torvane_port_pack::Pack pack;
    std::vector<torvane_port_pack::Row> coverage;  // empty when coverage.json is missing or bad
    std::vector<torvane_port_pack::fetch::Outcome> fetched;
    std::vector<std::filesystem::path> dev_mods;  // the carried mods that load
    std::vector<std::string> notes;              // what is left off, sorted, no repeats
    // Data-and-assets content mods that are not kept back by an old layout.
    std::uint64_t portable = 0;
    std::uint64_t packs_ready = 0;    // resource packs staged in resourcepacks/
    std::uint64_t packs_in_pack = 0;  // client resource packs the pack itself lists

    // `pack.name`, else the folder's name.
    const std::string& display_name() const { return pack.name.empty() ? name : pack.name; }
};

std::filesystem::path ports_dir(const std::filesystem::path& game_home);
std::filesystem::path port_home_dir(const std::filesystem::path& port_folder);

// The runs of ASCII letters and digits, lower-cased and joined with "-", cut
// to 240 bytes; "pack" when there is none.
std::string port_folder_name(std::string_view pack_name);

// Every entry of the folder that reads as a port, in listing order; an
// unlistable folder gives none, and an entry that doesn't read is left out.
std::vector<Port> read_ports(const std::filesystem::path& folder, const torvane_port_pack::ManifestCheck& check = {});
// The keys of the rows with an old layout, sorted, each once.
std::set<std::string_view> old_layout_keys(const std::vector<torvane_port_pack::Row>& rows);
// "{key}: CurseForge downloads coming soon" for each jar only CurseForge serves.
void curseforge_key_notes(const std::vector<torvane_port_pack::fetch::Outcome>& fetched,
                          std::vector<std::string>& notes);
// The runs of ASCII letters and digits of `text`, lower-cased.
std::vector<std::string> name_words(std::string_view text);

// A whole JSON file decoded as T: "{path}: {error}" when it can't be read or decoded.
template <class T>
base::Result<T> read_json_file(const std::filesystem::path& path) {
    return torvane_port_pack::read_json_or_error<T>(path);
}
// The record as JSON indented by two spaces, replacing the file.
template <class T>
base::Result<void> write_json_pretty(const std::filesystem::path& path, const T& record) {
    return torvane_port_pack::write_json_or_error(path, record);
}

// A port folder: its pack.json must read as a pack; carried mods that do not
// load, jars only on CurseForge and packs not available become notes.
base::Result<Port> read_port(const std::filesystem::path& folder,
                                 const torvane_port_pack::ManifestCheck& check = {});
// Every readable port of the folder, by display name in ASCII lower case;
// an unlistable folder gives none.
std::vector<Port> read_ports_in(const std::filesystem::path& folder,
                                const torvane_port_pack::ManifestCheck& check = {});
// The same ports with their pack.json alone (name, folder, pack): what a
// listing shows, without opening each port's optional files one by one.
std::vector<Port> read_port_packs_in(const std::filesystem::path& folder);

}  // namespace ports

namespace ports {

// <mods>/*/carry folders holding a torvane-mod.toml file, in listing order.
std::vector<std::filesystem::path> port_carry_folders(const std::filesystem::path& mods_folder);
// The same of <port>/mods, sorted.
std::vector<std::filesystem::path> carried_mod_dirs(const std::filesystem::path& port_folder);
// The resource packs staged in <port>/resourcepacks, sorted.
std::vector<std::filesystem::path> staged_resource_packs(const std::filesystem::path& port_folder);
// Stages the port's packs into its home folder's resourcepacks and records
// the outcome in profile-resourcepacks.json; a failure is one line on
// standard error and nothing else.
void install_port_resource_packs(const std::filesystem::path& port_folder);

// What playing from a folder changes in the game's command: the folder is its
// data root (working folder and TORVANE_HOME), and words follow its own.
struct PlayFolder {
    std::filesystem::path home;
    std::vector<std::string> arguments;
    // Why carried mods were left out, one line each, for the player to see.
    std::vector<std::string> notes;
    bool operator==(const PlayFolder&) const = default;
};

// Plays an installed registry modpack's folder: the content sources own that
// (its revoked content is swept first), so the caller hands it in; it gives
// the home the pack plays in.
using HomePack = std::function<base::Result<std::filesystem::path>(const std::filesystem::path& pack_folder)>;
using HomePackCommand =
    std::function<base::Result<void>(platform::Command& command, const std::filesystem::path& pack_folder)>;

// Plays the port: its home folder becomes the data root (options.txt taken
// from the game home once) and each loadable carried mod is passed as
// "--dev-mod {folder}". A folder whose pack.json is an installed modpack's
// record goes to `home_pack` instead.
base::Result<PlayFolder> pack_play_folder(const std::filesystem::path& port_folder,
                                          const std::filesystem::path& game_home,
                                          const torvane_port_pack::ManifestCheck& check = {},
                                          const HomePack& home_pack = {});
// The same, applied to a process-runner command.
base::Result<void> apply_pack_to_command(platform::Command& command, const std::filesystem::path& port_folder,
                                             const std::filesystem::path& game_home,
                                             const torvane_port_pack::ManifestCheck& check = {},
                                             const HomePackCommand& home_pack = {});
// A play folder's changes on a process-runner command.
void apply_play_folder(platform::Command& command, const PlayFolder& folder);
// `home_pack` as a `HomePack` that sets up `command` itself and gives its
// folder; `used` turns true once it has, since nothing else may follow it.
HomePack home_pack_on(platform::Command& command, const HomePackCommand& home_pack, bool& used);

}  // namespace ports
