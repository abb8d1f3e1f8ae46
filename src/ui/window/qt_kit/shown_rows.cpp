/*
 * Finds the equal rows at both ends of the old and new lists, then overwrites, inserts or removes
 * only what lies between, telling views of each step.
 */
#include "qt_kit/shown_rows.hpp"

#include <algorithm>

namespace qt_kit {

int ShownRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ShownRows::data(const QModelIndex& index, int role) const {
    // Any other role, or a row past the end, gives an invalid QVariant.
    if (role != Entry || !index.isValid() || index.row() >= count()) return {};
    return rows_[index.row()];
}

QHash<int, QByteArray> ShownRows::roleNames() const { return {{Entry, "entry"}}; }

void ShownRows::show(const QVariantList& rows) {
    const auto before = rows_.size(), after = rows.size();
    qsizetype head = 0;
    while (head < before && head < after && rows_[head] == rows[head]) ++head;
    if (head == before && head == after) return;
    // The limits leave out the head, so no row counts twice. From [A, B, C] to [A, X, Y, C], head
    // and tail are 1 and changed is 1: B becomes X, then Y is inserted at 2.
    qsizetype tail = 0;
    while (tail < before - head && tail < after - head && rows_[before - 1 - tail] == rows[after - 1 - tail]) ++tail;
    // Rows [head, before - tail) become rows [head, after - tail).
    const auto changed = std::min(before, after) - head - tail;
    for (qsizetype i = head; i < head + changed; ++i) rows_[i] = rows[i];
    if (changed > 0) emit dataChanged(index(static_cast<int>(head)), index(static_cast<int>(head + changed - 1)), {Entry});
    const auto at = head + changed;
    if (after > before) {
        beginInsertRows({}, static_cast<int>(at), static_cast<int>(at + after - before - 1));
        for (qsizetype i = at; i < at + after - before; ++i) rows_.insert(i, rows[i]);
        endInsertRows();
    } else if (before > after) {
        beginRemoveRows({}, static_cast<int>(at), static_cast<int>(at + before - after - 1));
        rows_.remove(at, before - after);
        endRemoveRows();
    }
    if (before != after) emit countChanged();
}

}  // namespace qt_kit
