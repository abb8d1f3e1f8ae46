// The glass Mods page's result rows as its list view reads them (each row a
// map, read in QML as `entry`), kept by the rows' keys: `show` moves the model
// to the next rows by removing, moving, inserting and changing rows in place,
// so a redraw, a pick or More's answer leaves the view's delegates and its
// place as they were, where a new list handed to the view starts it again.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace window {

class GlassModsRows : public QAbstractListModel {
    Q_OBJECT
    // The rows shown: 0 while the list holds only its empty row.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { Entry = Qt::UserRole + 1 };
    // `blank`: the row the list holds while it has none of its own (a list
    // view without a single row goes back to its start at every relayout),
    // its "id" empty; `key`: the field that names a row (the project id).
    GlassModsRows(QVariantMap blank, QString key, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return blank_shown() ? 0 : static_cast<int>(rows_.size()); }
    void show(const QVariantList& rows);
    // The row whose element id or button's id is `value`, or -1.
    Q_INVOKABLE int find(const QString& value) const;

signals:
    void countChanged();

private:
    struct Row {
        QString key;
        QVariantMap entry;
    };
    bool blank_shown() const { return rows_.size() == 1 && rows_.front().key.isEmpty(); }

    QVariantMap blank_;
    QString key_;
    std::vector<Row> rows_;
};

}  // namespace window
