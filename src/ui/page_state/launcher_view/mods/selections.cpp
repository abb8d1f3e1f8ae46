/*
 * Picks the rows that a list shows or an update run takes, keeping their order and leaving the
 * input untouched.
 */
#include "launcher_view/mods/selections.hpp"

namespace launcher_view {

// The result points into `rows`, so it is valid only as long as the caller's list is neither freed
// nor reallocated. No status keeps each row.
std::vector<const shell_messages::ListedPortRow*> packs_for_filter(std::span<const shell_messages::ListedPortRow> rows,
                                                                   std::optional<shared_enums::PortStatus> status) {
    std::vector<const shell_messages::ListedPortRow*> kept;
    for (const auto& row : rows)
        if (!status || row.status == *status) kept.push_back(&row);
    return kept;
}

std::vector<const shell_messages::ModRow*> installed_of_kind(std::span<const shell_messages::ModRow> rows,
                                                             std::uint8_t kind) {
    std::vector<const shell_messages::ModRow*> kept;
    // A row without a kind counts as kind 2, so it shows up in that list alone.
    for (const auto& row : rows)
        if (row.kind.value_or(2) == kind) kept.push_back(&row);
    return kept;
}

std::vector<shell_messages::UpdateItem> entries_to_update(std::span<const shell_messages::ModRow> rows,
                                                          const KnownUpdates& updates) {
    std::vector<shell_messages::UpdateItem> items;
    for (const auto& row : rows) {
        // A source the program does not name can't have been checked.
        if (!row.source || *row.source > 2) continue;
        const auto source = static_cast<content::SourceId>(*row.source);
        // Source and project are looked up together: the same project id known under another
        // source does not match.
        if (updates.contains({source, row.project})) items.push_back({row.project, source, row.title});
    }
    return items;
}

}  // namespace launcher_view
