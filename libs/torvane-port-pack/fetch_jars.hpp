// Getting the jars of a port's mods into {port}/jars: the one already there,
// a copy from the player's own instance of the pack, or a download from an
// address the pack or Modrinth names; how each came is kept in fetch.json.
// A NeoForge pack also gets the loader's universal jar into {port}/loader,
// whose convention biome tags carried structures may need.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "torvane-port-pack/classify_pack.hpp"
#include "torvane-port-pack/fetched.hpp"
#include "torvane-port-pack/inventory.hpp"
#include "torvane-port-pack/web.hpp"

namespace torvane_port_pack::fetch {

// The jars of an instance folder by content digest and by file name, and the
// file names the CurseForge app recorded for its project and file ids.
struct InstanceJars {
    std::unordered_map<std::string, std::filesystem::path> by_sha1;
    std::unordered_map<std::string, std::filesystem::path> by_name;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> addon_files;
};

// Adds the *.jar files (lower-case extension) of the folder and of its
// folders `depth` levels down; a later jar of one digest or name wins.
// Nothing here fails: what can't be read only leaves the index smaller.
void index_instance_jars(InstanceJars& index, const std::filesystem::path& folder, int depth);
// "installedAddons" of a minecraftinstance.json: (addonID, installedFile.id) to installedFile.fileName.
std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> read_installed_addons(const json::Value& document);
// The whole index of an instance folder, its minecraftinstance.json included.
InstanceJars instance_jars(const std::filesystem::path& folder);

// 1 or more of A-Z, a-z, 0-9, ".", "+" and "-", never "." or "..": it goes
// into a path and an address unchanged.
bool is_neoforge_version(std::string_view version);

struct LoaderJar {
    std::filesystem::path dest;
    std::string address;
};
// The universal jar of a "neoforge" pack with a loader version; none otherwise.
std::optional<LoaderJar> neoforge_loader_jar(const std::filesystem::path& port, std::string_view loader,
                                             std::string_view loader_version, std::string_view maven);

struct Places {
    // Where mod jars may be downloaded from ("https://{host}/").
    std::vector<std::string> allowed_prefixes;
    // NeoForge's Maven repository, "https://{host}" without a closing "/".
    std::string neoforge_maven;
};

using Select = std::function<bool(const Record&)>;

// One outcome per selected record the pack has a file for, in record order,
// also written to {port}/fetch.json. Only an unreadable pack.json, a jars
// folder that can't be made and a fetch.json that can't be written end it.
base::Result<std::vector<Outcome>> fetch_jars(const std::filesystem::path& port, const std::vector<Record>& records,
                                              const std::optional<std::filesystem::path>& instance,
                                              const Select& select, const Web& web, const Places& places,
                                              const Say& say);

// "jars: {downloaded} downloaded, {local} copied, ...", every count written.
std::string fetch_summary_line(const std::vector<Outcome>& outcomes);

}  // namespace torvane_port_pack::fetch
