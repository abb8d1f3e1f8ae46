// The culled list in Qt Quick: a model of Row and Spacer items that moves by
// insertions and removals (so the delegates of rows that stay are kept), and
// the controller that plans the items from the Flickable's position and learns
// the row heights from the delegates' window bounds after each polish.
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QQuickItem>
#include <vector>

#include "cull/cull.hpp"

namespace qt_kit {

class CulledListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { IsRow = Qt::UserRole + 1, RowIndex, SpacerHeight };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Moves the model to `next` by the edits of `cull::item_changes`.
    void show(const std::vector<cull::CullItem>& next);
    const std::vector<cull::CullItem>& items() const { return items_; }

private:
    std::vector<cull::CullItem> items_;
};

class CulledList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE set_count NOTIFY countChanged)
    Q_PROPERTY(qreal gap MEMBER gap_ NOTIFY countChanged)
    Q_PROPERTY(QQuickItem* flickable MEMBER flickable_ NOTIFY itemsChanged)
    // The column whose children are the delegates, in model order.
    Q_PROPERTY(QQuickItem* column MEMBER column_ NOTIFY itemsChanged)
    Q_PROPERTY(QAbstractListModel* model READ model CONSTANT)

public:
    explicit CulledList(QObject* parent = nullptr);

    int count() const { return count_; }
    void set_count(int count);
    CulledListModel* model() { return &model_; }
    const cull::CulledList& cache() const { return cache_; }

    // One frame: the items near the viewport, then (after polish) their heights.
    Q_INVOKABLE void plan();
    Q_INVOKABLE bool measure();

signals:
    void countChanged();
    void itemsChanged();

private:
    int count_ = 0;
    qreal gap_ = 0;
    QPointer<QQuickItem> flickable_;
    QPointer<QQuickItem> column_;
    QMetaObject::Connection polished_;
    CulledListModel model_;
    cull::CulledList cache_;
};

}  // namespace qt_kit
