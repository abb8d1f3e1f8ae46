// The Home Mods tab's rows as its ListView reads them.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>

namespace window {

// Each row is a map with its "key", "switchId" and "updateId" among its
// fields, handed to a delegate whole as `mod`. `show` moves the model to the
// rows by the smallest edit it can name (rows changed in place, rows added or
// dropped at the end) and resets it only when other rows start the list, so a
// redraw, a switch's notice or an update found keeps the delegates and the place.
class ModTabRows : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows_.size()); }
    void show(QVariantList rows);
    // The row holding the element `element` (the row or one of its parts, its
    // switch, its update), or -1.
    Q_INVOKABLE int find(const QString& element) const;

signals:
    void countChanged();

private:
    QVariantList rows_;
};

}  // namespace window
