#include "window/mods/glass_rows_view.hpp"

#include <QHash>

#include <utility>

namespace window {

GlassModsRows::GlassModsRows(QObject* parent) : QAbstractListModel(parent) { rows_.push_back({QString(), {}}); }

namespace {

// A shown row's key; never the empty row's, which is empty.
QString row_key(const QString& name, int before) {
    return before == 0 ? QLatin1Char(':') + name : QLatin1Char(':') + name + QLatin1Char('#') + QString::number(before);
}

}  // namespace

int GlassModsRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant GlassModsRows::data(const QModelIndex& index, int role) const {
    if (role != Entry || !index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    return QVariant::fromValue(rows_[static_cast<std::size_t>(index.row())].entry);
}

QHash<int, QByteArray> GlassModsRows::roleNames() const { return {{Entry, "entry"}}; }

void GlassModsRows::show(const std::vector<GlassModRow>& list) {
    const int had = count();
    // The next rows by key; a key met again (a project a later page repeats)
    // is told apart by how often it came before, so every key names one row.
    std::vector<Row> next;
    next.reserve(list.size());
    QHash<QString, int> seen;
    for (const auto& entry : list) {
        const int before = seen[entry.project]++;
        next.push_back({row_key(entry.project, before), entry});
    }
    if (next.empty()) next.push_back({QString(), {}});

    QHash<QString, int> wanted;
    for (std::size_t i = 0; i < next.size(); ++i) wanted.insert(next[i].key, static_cast<int>(i));
    const auto at = [this](int i) -> Row& { return rows_[static_cast<std::size_t>(i)]; };

    // Rows that are no more go first, in runs from the end.
    for (int end = static_cast<int>(rows_.size()); end > 0;) {
        if (wanted.contains(at(end - 1).key)) {
            --end;
            continue;
        }
        int start = end - 1;
        while (start > 0 && !wanted.contains(at(start - 1).key)) --start;
        beginRemoveRows({}, start, end - 1);
        rows_.erase(rows_.begin() + start, rows_.begin() + end);
        endRemoveRows();
        end = start;
    }
    // Then each place takes its row: the one already there, one moved up
    // from further down, or new ones inserted.
    for (int i = 0; i < static_cast<int>(next.size());) {
        const Row& want = next[static_cast<std::size_t>(i)];
        int found = -1;
        for (int j = i; j < static_cast<int>(rows_.size()) && found < 0; ++j)
            if (at(j).key == want.key) found = j;
        if (found < 0) {
            // A run of new rows, inserted at once.
            int end = i + 1;
            const auto present = [&](const QString& key) {
                for (int j = i; j < static_cast<int>(rows_.size()); ++j)
                    if (at(j).key == key) return true;
                return false;
            };
            while (end < static_cast<int>(next.size()) && !present(next[static_cast<std::size_t>(end)].key)) ++end;
            beginInsertRows({}, i, end - 1);
            rows_.insert(rows_.begin() + i, next.begin() + i, next.begin() + end);
            endInsertRows();
            i = end;
            continue;
        }
        if (found != i) {
            beginMoveRows({}, found, found, {}, i);
            Row moved = std::move(at(found));
            rows_.erase(rows_.begin() + found);
            rows_.insert(rows_.begin() + i, std::move(moved));
            endMoveRows();
        }
        if (at(i).entry != want.entry) {
            at(i).entry = want.entry;
            emit dataChanged(index(i), index(i), {Entry});
        }
        ++i;
    }
    if (count() != had) emit countChanged();
}

int GlassModsRows::find(const QString& value) const {
    if (blank_shown()) return -1;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const auto& entry = rows_[i].entry;
        if (entry.id == value || entry.action_id == value)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace window
