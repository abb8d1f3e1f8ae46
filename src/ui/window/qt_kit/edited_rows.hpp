// The step the window's row lists share to move their model to new rows, so a
// ListView over them keeps its delegates and its place across a redraw.
#pragma once

#include <QAbstractListModel>

#include <algorithm>
#include <functional>
#include <utility>

namespace qt_kit {

// A list model of rows that `move_rows` moves to the next rows by the
// smallest edit it can name (rows changed in place, rows added or dropped at
// the end); it resets only when other rows start the list.
class EditedRowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    // `same_item(a, b)`: a and b are the same row, perhaps shown otherwise;
    // `same_shown(a, b)`: they show the same.
    template <class Rows, class SameItem, class SameShown = std::equal_to<>>
    void move_rows(Rows& rows, Rows next, SameItem same_item, SameShown same_shown = {}) {
        const auto at = [](Rows& list, qsizetype i) -> auto& {
            return list[static_cast<typename Rows::size_type>(i)];
        };
        const auto had = static_cast<qsizetype>(rows.size());
        const auto size = static_cast<qsizetype>(next.size());
        const qsizetype kept = std::min(had, size);
        bool same_start = true;
        for (qsizetype i = 0; i < kept && same_start; ++i) same_start = same_item(at(rows, i), at(next, i));
        if (!same_start) {
            beginResetModel();
            rows = std::move(next);
            endResetModel();
        } else {
            if (size < had) {
                beginRemoveRows({}, static_cast<int>(size), static_cast<int>(had) - 1);
                rows.resize(static_cast<typename Rows::size_type>(size));
                endRemoveRows();
            }
            // The changed rows among those kept, told as runs.
            for (qsizetype i = 0; i < kept;) {
                if (same_shown(at(rows, i), at(next, i))) {
                    ++i;
                    continue;
                }
                qsizetype end = i;
                for (; end < kept && !same_shown(at(rows, end), at(next, end)); ++end)
                    at(rows, end) = std::move(at(next, end));
                emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(end) - 1));
                i = end;
            }
            if (size > had) {
                beginInsertRows({}, static_cast<int>(had), static_cast<int>(size) - 1);
                for (qsizetype i = had; i < size; ++i) rows.push_back(std::move(at(next, i)));
                endInsertRows();
            }
        }
        if (static_cast<qsizetype>(rows.size()) != had) emit countChanged();
    }
};

}  // namespace qt_kit
