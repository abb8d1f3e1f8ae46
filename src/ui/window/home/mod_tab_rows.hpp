// The Home Mods tab's rows as its ListView reads them.
#pragma once

#include <QString>
#include <QVariantList>

#include "qt_kit/edited_rows.hpp"

namespace window {

// Each row is a map with its "key", "switchId" and "updateId" among its
// fields, handed to a delegate whole as `mod`. `show` moves the model to the
// rows by the smallest edit: rows are the same rows while their keys line up,
// so a redraw, a switch's notice or an update found keeps the delegates and
// the place.
class ModTabRows : public qt_kit::EditedRowsModel {
    Q_OBJECT

public:
    using EditedRowsModel::EditedRowsModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(QVariantList rows);
    // The row holding the element `element` (the row or one of its parts, its
    // switch, its update), or -1.
    Q_INVOKABLE int find(const QString& element) const;

private:
    QVariantList rows_;
};

}  // namespace window
