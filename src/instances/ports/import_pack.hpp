// Importing a Java modpack as a port: its pack.json and resource packs, its
// inventory classified with Modrinth's help, and its coverage report, in a
// folder of its own under the game home's ports; and the texts that show a port.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "ports/folders.hpp"
#include "torvane-port-pack/classify_pack.hpp"
#include "torvane-port-pack/rows.hpp"
#include "torvane-port-pack/web.hpp"

namespace http_agent {
class Session;
}

namespace ports {

// The porting library's requests, sent through the shared port agent.
torvane_port_pack::Web port_web(http_agent::Session& session);
// Where a port may download the files its pack names (checked on the pack's own address).
std::vector<std::string> port_download_prefixes();

// The folder a pack imports into: its name's folder when free or holding
// the same pack (a re-import), else the first free "{folder}-{n}", n from 2.
std::filesystem::path import_folder_for(const std::filesystem::path& ports, const std::string& name,
                                        const std::string& format);

base::Result<Port> import_port_pack(const std::filesystem::path& game_home, const std::filesystem::path& source,
                                    const torvane_port_pack::Web& web, const torvane_port_pack::Say& say,
                                    const torvane_port_pack::ManifestCheck& check);

// Ports an imported pack: fetches its content mods' jars (copied from `own`,
// the player's own instance, where it has them), carries the portable ones
// over (with the prepared game data of `facts` when given) and rewrites its
// coverage report. One run at a time per port: another gets "{name} is being
// ported already." and touches nothing.
base::Result<Port> port_pack(const std::filesystem::path& folder, const std::optional<std::filesystem::path>& facts,
                             const std::optional<std::filesystem::path>& own, const torvane_port_pack::Web& web,
                             const torvane_port_pack::Say& say, const torvane_port_pack::ManifestCheck& check);
// Imports the pack, then ports it when it has anything to port; a failed port
// keeps the import: "{name} is imported, but porting it failed: {error}".
base::Result<Port> import_and_port_pack(const std::filesystem::path& game_home, const std::filesystem::path& source,
                                        const std::optional<std::filesystem::path>& facts,
                                        const torvane_port_pack::Web& web, const torvane_port_pack::Say& say,
                                        const torvane_port_pack::ManifestCheck& check);
// "Minecraft {v}  ·  {loader} {version}  ·  {n} files", the parts it has.
std::string port_summary_lines(const Port& port);
// The coverage's summary sentences, translated: none when no mod needs porting.
std::vector<std::string> port_coverage_lines(const Port& port);
// "Jars: 2 downloaded, 1 already here."; none without fetch outcomes.
std::optional<std::string> port_jars_summary(const Port& port);
std::uint64_t count_with_status(const Port& port, torvane_port_pack::PortStatus status);
// The four statuses in report order ("ported", "partial", "not yet", "not needed") with the port's mods of each.
std::vector<std::pair<std::string_view, std::size_t>> port_status_counts(const Port& port);

}  // namespace ports
