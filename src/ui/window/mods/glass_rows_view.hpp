// The glass Mods page's result rows as its list view reads them (each row a
// `GlassModRow`, read in QML as `entry`), kept by the rows' projects: `show`
// moves the model to the next rows by removing, moving, inserting and
// changing rows in place, so a redraw, a pick or More's answer leaves the
// view's delegates and its place as they were, where a new list handed to the
// view starts it again.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace window {

// A result row: `tone` 0 muted, 1 works, 2 partly, 3 cannot run; `action` 0
// its button acts, 1 dimmed, 2 none. The empty row (no id) has no button.
struct GlassModRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString project MEMBER project)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString byline MEMBER byline)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString initial MEMBER initial)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(int tone MEMBER tone)
    Q_PROPERTY(QString actionId MEMBER action_id)
    Q_PROPERTY(QString actionLabel MEMBER action_label)
    Q_PROPERTY(int action MEMBER action)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString id;
    QString project;
    QString title;
    QString byline;
    QString summary;
    QString initial;
    QString icon;  // the picture's address, or empty
    QString status;
    int tone = 0;
    QString action_id;
    QString action_label;
    int action = 2;
    bool selected = false;
    bool operator==(const GlassModRow&) const = default;
};

class GlassModsRows : public QAbstractListModel {
    Q_OBJECT
    // The rows shown: 0 while the list holds only its empty row.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { Entry = Qt::UserRole + 1 };
    // The list holds an empty row while it has none of its own: a list view
    // without a single row goes back to its start at every relayout.
    explicit GlassModsRows(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return blank_shown() ? 0 : static_cast<int>(rows_.size()); }
    void show(const std::vector<GlassModRow>& rows);
    // The row whose element id or button's id is `value`, or -1.
    Q_INVOKABLE int find(const QString& value) const;

signals:
    void countChanged();

private:
    struct Row {
        QString key;
        GlassModRow entry;
    };
    bool blank_shown() const { return rows_.size() == 1 && rows_.front().key.isEmpty(); }

    std::vector<Row> rows_;
};

}  // namespace window
