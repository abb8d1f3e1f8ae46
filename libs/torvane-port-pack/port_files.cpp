/*
 * Makes the first records of a port folder and later its coverage report, with nothing shared
 * between the two steps but JSON files in that folder. write_pack reads the modpack and leaves
 * pack.json; write_coverage reads it back together with inventory.json, which has to be there by
 * then, and makes coverage.json and coverage.md from the same rows. A step that fails ends either
 * function with its error, except the staging of resource packs, which is only said.
 */
#include "torvane-port-pack/port_files.hpp"

#include <system_error>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "torvane-port-pack/coverage.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/modpack.hpp"
#include "torvane-port-pack/pack_resources.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {

std::string coverage_title(const Pack& pack) {
    return fmt::format("{} ({} {}, Minecraft {})", pack.name, pack.loader, pack.loader_version, pack.minecraft);
}

base::Result<Pack> write_pack(const fs::path& source, const fs::path& port, const Say& say) {
    auto tell = [&](const std::string& line) {
        if (say) say(line);
    };
    TORVANE_TRY_ASSIGN(Pack pack, read_modpack(source));
    std::error_code error;
    fs::create_directories(port, error);
    if (error) return base::fail(base::file_error(port, error.value()));
    // The import goes on without them: the pack's mods matter more.
    auto staged = stage_pack_resource_packs(source, port, pack);
    // Both ways to fail meet in one result, so one message covers them: the list is written only
    // when staging gave something to list, otherwise the staging error is passed on.
    base::Result<void> listed = staged ? write_resource_pack_list(port, *staged) : base::fail(staged.error());
    if (!listed) tell(fmt::format("resource packs not staged: {}", listed.error().message()));
    TORVANE_TRY(write_json_or_error(port / "pack.json", pack));
    std::map<std::string, std::uint64_t> folders, overrides;
    // The ordered map sorts the folder names, so the summary line reads the same whatever the
    // order of the pack's files.
    for (const PackFile& file : pack.files) ++folders[std::string(file.top_folder())];
    for (const auto& [name, count] : pack.overrides) overrides[name] = count;
    tell(fmt::format("{} ({}): Minecraft {}, {} {}; files {}; overrides {}", pack.name, pack.format, pack.minecraft,
                     pack.loader, pack.loader_version, count_map(folders), count_map(overrides)));
    return pack;
}

base::Result<std::vector<Row>> write_coverage(const fs::path& port, const Say& say) {
    TORVANE_TRY_ASSIGN(const Pack pack, read_json_or_error<Pack>(port / "pack.json"));
    TORVANE_TRY_ASSIGN(const auto records, read_json_or_error<std::vector<Record>>(port / "inventory.json"));
    std::vector<Row> rows = coverage_rows(records, port);
    TORVANE_TRY(write_json_or_error(port / "coverage.json", rows));
    const std::string title = coverage_title(pack);
    TORVANE_TRY(write_named_text(port, "coverage.md", coverage_markdown(title, rows)));
    std::vector<std::pair<std::string, std::uint64_t>> counts;
    for (const auto& [label, count] : status_counts(rows)) counts.emplace_back(std::string(label), count);
    if (say) say(fmt::format("{}: {} files: {}", title, rows.size(), pair_list(counts)));
    return rows;
}

}  // namespace torvane_port_pack
