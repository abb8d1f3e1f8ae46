// A list of rows (each a QVariant, read in QML as `entry`) as a list
// model: `show` moves it to new rows by editing only what differs, so a
// redraw that changes one row's status re-runs that row's bindings, and a row
// added or dropped leaves the others' delegates in place, where a new list
// handed to a Repeater makes every delegate anew.
#pragma once

#include <QAbstractListModel>
#include <QVariant>
#include <QVariantList>

namespace qt_kit {

class ShownRows : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Not "modelData": QML's own `modelData` of a one-role model does not follow a row's change.
    enum Roles { Entry = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows_.size()); }
    // The rows the same before and after the change are kept; those between
    // are changed in place, and the rest inserted or removed there.
    void show(const QVariantList& rows);

signals:
    void countChanged();

private:
    QVariantList rows_;
};

}  // namespace qt_kit
