// The first records of a port folder (pack.json and the staged resource
// packs) and its coverage report (coverage.json, coverage.md).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "torvane-port-pack/classify_pack.hpp"
#include "torvane-port-pack/pack.hpp"
#include "torvane-port-pack/rows.hpp"

namespace torvane_port_pack {

// Reads the modpack, makes the port folder, stages the pack's own resource
// packs (a failure there is only said) and writes pack.json.
base::Result<Pack> write_pack(const std::filesystem::path& source, const std::filesystem::path& port, const Say& say);
base::Result<std::vector<Row>> write_coverage(const std::filesystem::path& port, const Say& say);
// "{name} ({loader} {loader_version}, Minecraft {minecraft})".
std::string coverage_title(const Pack& pack);

}  // namespace torvane_port_pack
