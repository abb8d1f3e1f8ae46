// The resource packs a Java modpack brings: those inside its folder or
// archive staged at import, those its index names downloaded on a port run.
// Shader packs are only recorded as not converted.
#pragma once

#include <filesystem>

#include "base/error.hpp"
#include "torvane-port-pack/classify_pack.hpp"
#include "torvane-port-pack/pack.hpp"
#include "torvane-port-pack/staging.hpp"
#include "torvane-port-pack/web.hpp"

namespace torvane_port_pack {

// Stages the packs of the source's resourcepacks folder, or of an archive's
// override folders (client-overrides winning), into {port}/resourcepacks and
// enters the index's packs as not obtained yet. The report is not written.
base::Result<Report> stage_pack_resource_packs(const std::filesystem::path& source, const std::filesystem::path& port,
                                               const Pack& pack);
// Downloads the indexed packs the port may fetch, checks those in place, and
// writes the report; only pack.json or the report failing ends it.
base::Result<Report> fetch_indexed_resource_packs(const std::filesystem::path& port, const Web& web,
                                                  const std::vector<std::string>& allowed_prefixes, const Say& say);

}  // namespace torvane_port_pack
