// The resource-pack report of a port (`resourcepacks.json`, and the
// launcher's `profile-resourcepacks.json` of the same form), and staging
// resource packs into a resource-pack folder.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"
#include "torvane-port-pack/pack_tree.hpp"

namespace torvane_port_pack {

// Where one staged pack ended up.
enum class StagingState { available, missing, failed, conflict, unsupported };

struct Outcome {
    StagingState state = StagingState::available;
    // One phrase of the porting tools that explains the state.
    std::string detail;
    bool operator==(const Outcome&) const = default;
};

struct Report {
    // Keyed by "resourcepacks/{file name}" under the port's game folder.
    std::map<std::string, Outcome> files;
    bool operator==(const Report&) const = default;
};

// The report as the JSON text kept in `profile-resourcepacks.json`:
// appended to `writer`, which must be in its pretty form.
void write_report(json::Writer& writer, const Report& report);
// The report read back from the file's bytes.
json::Decoded<Report> parse_report_json(std::string_view bytes);
// The report as the file holds it: pretty JSON, no final line break.
std::string report_json(const Report& report);

// "Available", "Missing", ...: a state as the player reads it.
std::string_view state_title(StagingState state);

// The entries of <folder>/resourcepacks.json; a missing or malformed file
// (one bad entry included) gives none.
std::map<std::string, Outcome> read_resource_pack_list(const std::filesystem::path& folder);
base::Result<void> write_resource_pack_list(const std::filesystem::path& folder, const Report& report);

// A *.zip file (lower case), or a folder holding a pack.mcmeta that is not a
// folder; never a link.
bool is_resource_pack(const std::filesystem::path& path);
// The resource packs in <dir>/resourcepacks, sorted; none when that is not
// a plain folder.
std::vector<std::filesystem::path> list_resource_packs(const std::filesystem::path& dir);

// Stages one pack (every key of `files` is `name` or below `name/`) into
// `pack_folder`. What is there already is never replaced: the same bytes are
// "already staged", others a conflict.
base::Result<Outcome> stage_one_pack(const std::filesystem::path& pack_folder, std::string_view name,
                                         const PackTree& files);
// Every resource pack of <source>/resourcepacks staged into
// <destination>/resourcepacks, one entry per pack under
// "resourcepacks/{name}"; the first error ends it, staged packs stay.
base::Result<Report> stage_folder_resource_packs(const std::filesystem::path& source,
                                                     const std::filesystem::path& destination);

}  // namespace torvane_port_pack

template <>
struct json::EnumNames<torvane_port_pack::StagingState> {
    static constexpr std::array<std::string_view, 5> names = {"available", "missing", "failed", "conflict",
                                                              "unsupported"};
};

template <>
struct json::Describe<torvane_port_pack::Outcome> {
    using R = torvane_port_pack::Outcome;
    static constexpr std::string_view name = "Outcome";
    static constexpr std::array fields = {json::field<&R::state>("state"), json::field<&R::detail>("detail")};
};

template <>
struct json::Describe<torvane_port_pack::Report> {
    using R = torvane_port_pack::Report;
    static constexpr std::string_view name = "Report";
    static constexpr std::array fields = {json::field<&R::files>("files")};
};
