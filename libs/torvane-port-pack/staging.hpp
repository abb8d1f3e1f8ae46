// The resource-pack staging report of a port (`profile-resourcepacks.json`).
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "json/record.hpp"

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
