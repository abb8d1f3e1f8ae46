// A port run: an imported pack brought as far over as this library can take
// it. The inventory read (or made), the indexed resource packs staged, the
// jars of the content mods fetched, the pack classified again with them at
// hand, the portable mods carried over into {port}/mods and the coverage
// report written anew. Everything it learns stays in the port folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-port-pack/classify_pack.hpp"
#include "torvane-port-pack/fetch_jars.hpp"
#include "torvane-port-pack/inventory.hpp"
#include "torvane-port-pack/rows.hpp"
#include "torvane-port-pack/web.hpp"

namespace torvane_port_pack {

// Class "content" and tier "data", exactly.
bool is_portable_content(const Record& record);
// The keys of the portable records that have a jar, in record order.
std::vector<std::string> portable_mod_keys(const std::vector<Record>& records);
// The mod ids of the records with a jar that are carried now (`keys`) or were
// carried by an earlier run ({port}/mods/{key}/carry is a folder), and "minecraft".
std::set<std::string> covered_namespaces(const std::vector<Record>& records, const std::vector<std::string>& keys,
                                         const std::filesystem::path& port);
// Every record's key and the mod id its jar gives.
std::set<std::string> known_mod_names(const std::vector<Record>& records);
// The namespaces more than one mod claims, each said once with its claimants.
std::set<std::string> contested_namespaces(const std::map<std::string, std::vector<std::string>>& claims,
                                           const Say& note);

// Carries the selected mods (none: every content mod) into {port}/mods/{key};
// `game` is a prepared game's data folder (items.json, facts.json). One
// mod's failure is said and the others go on; gives how many were carried.
base::Result<std::uint64_t> carry_portable_mods(const std::filesystem::path& port,
                                                const std::optional<std::filesystem::path>& game,
                                                const std::vector<std::string>& selection, const Say& say);

struct PortRun {
    std::filesystem::path port;
    std::optional<std::filesystem::path> game;
    // The player's own instance of the pack, which jars may be copied from.
    std::optional<std::filesystem::path> source;
    const Web* web = nullptr;
    fetch::Places places;
    Say say;
};

struct PortResult {
    std::vector<fetch::Outcome> fetched;
    std::vector<Row> coverage;
};

// The first failing step ends the run with its error; what the steps before
// it wrote stays.
base::Result<PortResult> run_port(const PortRun& run);

}  // namespace torvane_port_pack
