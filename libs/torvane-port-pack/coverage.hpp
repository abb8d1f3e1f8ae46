// The coverage report of a port: one `Row` per mod or pack saying whether it
// came over and why, in technical terms and in plain words; the licence kind
// of each; what a carried mod's output says; the tally and coverage.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "torvane-port-pack/inventory.hpp"
#include "torvane-port-pack/rows.hpp"
#include "torvane-port-pack/staging.hpp"

namespace torvane_port_pack {

// A key or file name that may stand as one folder or file name below the
// port folder: not empty, ".", "..", and without "/", "\", ":" or NUL.
bool is_plain_component(std::string_view name);

// "unknown", "restricted", "all-rights-reserved", "copyleft", "permissive" or "custom".
std::string classify_license(std::string_view license);
std::string mod_plain_text(const Record& record);
Row pack_row(std::string_view path, const Outcome* entry, const Record* record);

struct CarrySummary {
    bool has_issues = false;
    std::string text;
    bool operator==(const CarrySummary&) const = default;
};
bool carry_old_layout(const std::filesystem::path& port, std::string_view key);
std::optional<CarrySummary> carry_summary(const std::filesystem::path& port, std::string_view key);

// One record's row; its waiting count is filled by `record_rows`.
Row mod_row(const Record& record, const std::map<std::string, Outcome>& packs, const std::filesystem::path& port);
// One row per record, in record order, then the waits on dependencies not ported yet.
std::vector<Row> record_rows(const std::vector<Record>& records, const std::map<std::string, Outcome>& packs,
                             const std::filesystem::path& port);
std::map<std::string, std::vector<std::string>> dependency_graph(const std::vector<Record>& records);
std::map<std::string, PortStatus> status_by_key(const std::vector<Row>& rows);
std::vector<std::string> unported_depends(const std::vector<std::string>& depends,
                                          const std::map<std::string, PortStatus>& statuses);

// The rows of the records, then one per staged pack no record names.
std::vector<Row> coverage_rows(const std::vector<Record>& records, const std::filesystem::path& port);

struct CoverageTally {
    std::uint64_t total = 0, carried = 0, partial = 0, content_ready = 0, needs_support = 0, not_sorted = 0;
    bool operator==(const CoverageTally&) const = default;
};
CoverageTally coverage_tally(const std::vector<Row>& rows);
std::vector<std::string> coverage_summary_lines(const CoverageTally& tally);

enum class CoverageColumn { class_, tier, license_kind };
std::string coverage_table(const std::vector<Row>& rows, std::string_view heading, CoverageColumn column);
std::string coverage_markdown(std::string_view title, const std::vector<Row>& rows);

// "not yet", "not needed": the status as the reports show it.
std::string_view status_label(PortStatus status);
// The four statuses, ported first, each with its count, zeros kept.
std::vector<std::pair<std::string_view, std::uint64_t>> status_counts(const std::vector<Row>& rows);

}  // namespace torvane_port_pack
