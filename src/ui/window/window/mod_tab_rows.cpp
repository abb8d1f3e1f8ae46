/*
 * Keeps a list model in step with each freshly built list of rows, and finds the row an element id
 * belongs to. A new list is compared with the held one by key: a difference in the shared start
 * resets the model, otherwise the tail is trimmed, changed rows are told in runs and new rows are
 * appended. Every change of the row count sits between the model's begin and end calls, which
 * attached views need to stay in step.
 */
#include "window/mod_tab_rows.hpp"

#include <algorithm>

#include <QVariantMap>

namespace window {

namespace {

constexpr int mod_role = Qt::UserRole + 1;

QString key_of(const QVariant& row) { return row.toMap().value(QStringLiteral("key")).toString(); }

}  // namespace

// The list is flat, so a valid parent, which is itself a row, has no children.
int ModTabRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ModTabRows::data(const QModelIndex& index, int role) const {
    if (role != mod_role || !index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    return rows_[index.row()];
}

QHash<int, QByteArray> ModTabRows::roleNames() const { return {{mod_role, "mod"}}; }

void ModTabRows::show(QVariantList rows) {
    const qsizetype had = rows_.size();
    const qsizetype kept = std::min(had, rows.size());
    bool same_start = true;
    // Only the shared length counts: held keys a, b, c against a, b compare two rows and lead to a
    // removal. An empty list on either side compares nothing, so it never resets.
    for (qsizetype at = 0; at < kept && same_start; ++at) same_start = key_of(rows_[at]) == key_of(rows[at]);
    if (!same_start) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        if (rows_.size() != had) emit countChanged();
        return;
    }
    if (rows.size() < had) {
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(had) - 1);
        rows_.resize(rows.size());
        endRemoveRows();
    }
    // The changed rows among those kept, told as runs.
    for (qsizetype at = 0; at < kept;) {
        if (rows_[at] == rows[at]) {
            ++at;
            continue;
        }
        qsizetype end = at;
        // With rows 1 and 2 of four changed, `end` stops at 3 and one signal covers 1 to 2, as
        // dataChanged takes an inclusive last row.
        for (; end < kept && rows_[end] != rows[end]; ++end) rows_[end] = rows[end];
        emit dataChanged(index(static_cast<int>(at)), index(static_cast<int>(end) - 1));
        at = end;
    }
    if (rows.size() > had) {
        beginInsertRows({}, static_cast<int>(had), static_cast<int>(rows.size()) - 1);
        rows_.append(rows.mid(had));
        endInsertRows();
    }
    if (rows_.size() != had) emit countChanged();
}

int ModTabRows::find(const QString& element) const {
    for (qsizetype at = 0; at < rows_.size(); ++at) {
        const auto row = rows_[at].toMap();
        const auto key = row.value(QStringLiteral("key")).toString();
        const auto update = row.value(QStringLiteral("updateId")).toString();
        // The dash keeps key "mod-1" from claiming "mod-10" while "mod-1-icon" still matches.
        if (element == key || element.startsWith(key + QLatin1Char('-')) ||
            element == row.value(QStringLiteral("switchId")).toString() || (!update.isEmpty() && element == update))
            return static_cast<int>(at);
    }
    return -1;
}

}  // namespace window
