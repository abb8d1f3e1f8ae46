// What a Java mod jar says about itself (its Forge, NeoForge, Fabric or old
// manifest) and what content it carries, counted from entry names alone:
// nothing of the jar runs and only its manifests are unpacked, each capped.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/zip_archive.hpp"
#include "torvane-port-pack/jar_info.hpp"

namespace torvane_port_pack {

base::Result<JarInfo> census_jar(const std::filesystem::path& jar);
// The same of the jar already open, so one reading of its directory serves several passes.
base::Result<JarInfo> census_archive(const std::filesystem::path& jar, const platform::zip::Archive& archive);

// The entry as text; none when it is missing or unreadable as text;
// "{jar}: {entry}: {refusal}" when it unpacks to more than 16 MiB.
base::Result<std::optional<std::string>> read_manifest_entry(const std::filesystem::path& jar,
                                                             const platform::zip::Archive& archive,
                                                             std::string_view entry);
// The main section's Implementation-Version, if any.
std::optional<std::string> manifest_implementation_version(std::string_view manifest);
// neoforge.mods.toml then mods.toml, as found: a parsed id first, then one
// the line scan finds; "mods.toml: no [[mods]] modId" when neither does.
base::Result<JarInfo> read_mods_toml(const std::vector<std::string>& texts);
base::Result<JarInfo> parse_mods_toml(std::string_view text);
JarInfo scan_mods_toml_lines(std::string_view text);
base::Result<JarInfo> parse_fabric_mod_json(std::string_view text);
base::Result<JarInfo> parse_mcmod_info(std::string_view text);
Census count_census(const std::vector<std::string>& names);

}  // namespace torvane_port_pack
