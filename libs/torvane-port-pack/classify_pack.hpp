// The inventory of a port: one record per file of its pack.json, saying
// which mod it is, how it is classed, what it needs and in which layer it
// stands; written as inventory.json and inventory.csv.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "torvane-port-pack/inventory.hpp"
#include "torvane-port-pack/modrinth.hpp"
#include "torvane-port-pack/pack.hpp"
#include "torvane-port-pack/web.hpp"

namespace torvane_port_pack {

// One line of progress for the player.
using Say = std::function<void(std::string_view line)>;

// Online (a `web` given) Modrinth is asked first and modrinth.json written;
// offline the cache is only read.
base::Result<std::vector<Record>> classify_pack(const std::filesystem::path& port, const Web* web, const Say& say);
std::vector<Record> build_records(const Pack& pack, const Cache& cache, const std::filesystem::path& port);
std::string inventory_csv(const std::vector<Record>& records);
std::string csv_field(std::string_view text);

enum class TallyField { class_, tier, confidence, source };
// By count, most first, then value in byte order.
std::vector<std::pair<std::string, std::uint64_t>> tally_by(const std::vector<Record>& records, TallyField field);
std::map<std::string, std::uint64_t> assign_layers(const std::map<std::string, std::vector<std::string>>& graph);

// [("a", 1), ("b", 2)], the values quoted.
std::string pair_list(const std::vector<std::pair<std::string, std::uint64_t>>& pairs);
// {"a": 1, "b": 2}, keys in the map's order.
std::string count_map(const std::map<std::string, std::uint64_t>& counts);
// The text in double quotes, `"` and `\` escaped, control characters as escapes.
std::string quoted_text(std::string_view text);

}  // namespace torvane_port_pack
