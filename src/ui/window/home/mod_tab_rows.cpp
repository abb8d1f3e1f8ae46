/*
 * Serves the Mods tab's rows to QML as a flat list in which one role carries the whole row. The
 * rows are replaced through show, and both data and find read that same list.
 */
#include "window/home/mod_tab_rows.hpp"

#include <utility>

namespace window {

namespace {

constexpr int mod_role = Qt::UserRole + 1;

}  // namespace

int ModTabRows::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ModTabRows::data(const QModelIndex& index, int role) const {
    if (role != mod_role || !index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    return QVariant::fromValue(rows_[static_cast<std::size_t>(index.row())]);
}

QHash<int, QByteArray> ModTabRows::roleNames() const { return {{mod_role, "mod"}}; }

void ModTabRows::show(std::vector<HomeModRow> rows) {
    // Only the key decides which rows are the same, so a row whose switch or version changed still
    // lines up with its old self.
    move_rows(rows_, std::move(rows), [](const HomeModRow& a, const HomeModRow& b) { return a.key == b.key; });
}

int ModTabRows::find(const QString& element) const {
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        const auto& row = rows_[at];
        const auto& key = row.key;
        // The dash marks a part of the row: key "a" owns "a-x" but not "ab".
        if (element == key || element.startsWith(key + QLatin1Char('-')) || element == row.switch_id ||
            (!row.update_id.isEmpty() && element == row.update_id))
            return static_cast<int>(at);
        // A native mod's own controls.
        if (row.native_controls)
            for (const auto* name : {&row.native_switch_id, &row.native_remove_id, &row.github_id, &row.source_id})
                if (element == *name) return static_cast<int>(at);
    }
    return -1;
}

}  // namespace window
