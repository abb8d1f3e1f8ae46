#include "qt_kit/culled_model.hpp"

#include <QQuickWindow>

namespace qt_kit {
namespace {

// The Flickable as the list's scroll container, in window coordinates.
class FlickableView : public cull::ScrollView {
public:
    explicit FlickableView(QQuickItem* f) : f_(f) {}
    cull::Rect bounds() const override {
        if (!f_) return {};
        const QRectF r = f_->mapRectToScene(QRectF(0, 0, f_->width(), f_->height()));
        return {static_cast<float>(r.x()), static_cast<float>(r.y()), static_cast<float>(r.width()),
                static_cast<float>(r.height())};
    }
    float offset_y() const override { return f_ ? -f_->property("contentY").toFloat() : 0; }
    float max_offset_y() const override {
        return f_ ? std::max(0.0F, f_->property("contentHeight").toFloat() - static_cast<float>(f_->height())) : 0;
    }
    void scroll_to_bottom() override {
        if (f_) f_->setProperty("contentY", std::max(0.0, f_->property("contentHeight").toDouble() - f_->height()));
    }

private:
    QQuickItem* f_;
};

}  // namespace

int CulledListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant CulledListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(items_.size())) return {};
    const cull::CullItem& item = items_[static_cast<std::size_t>(index.row())];
    const cull::Row* row = std::get_if<cull::Row>(&item);
    switch (role) {
        case IsRow: return row != nullptr;
        case RowIndex: return row ? static_cast<int>(row->index) : -1;
        case SpacerHeight: return row ? 0.0 : static_cast<double>(std::get<cull::Spacer>(item).height);
        default: return {};
    }
}

QHash<int, QByteArray> CulledListModel::roleNames() const {
    return {{IsRow, "isRow"}, {RowIndex, "rowIndex"}, {SpacerHeight, "spacerHeight"}};
}

void CulledListModel::show(const std::vector<cull::CullItem>& next) {
    for (const cull::ItemChange& change : cull::item_changes(items_, next)) {
        const int at = static_cast<int>(change.position);
        switch (change.kind) {
            case cull::ItemChange::Remove:
                beginRemoveRows({}, at, at);
                items_.erase(items_.begin() + at);
                endRemoveRows();
                break;
            case cull::ItemChange::Insert:
                beginInsertRows({}, at, at);
                items_.insert(items_.begin() + at, change.item);
                endInsertRows();
                break;
            case cull::ItemChange::Resize:
                items_[change.position] = change.item;
                emit dataChanged(index(at), index(at), {SpacerHeight});
                break;
        }
    }
}

CulledList::CulledList(QObject* parent) : QObject(parent) {
    connect(this, &CulledList::itemsChanged, this, [this] {
        QObject::disconnect(polished_);
        if (!column_) return;
        // Measure once the frame's polish has laid the delegates out.
        auto hook = [this](QQuickWindow* w) {
            QObject::disconnect(polished_);
            if (w)
                polished_ = connect(w, &QQuickWindow::beforeSynchronizing, this, [this] {
                    if (measure()) QMetaObject::invokeMethod(this, &CulledList::plan, Qt::QueuedConnection);
                }, Qt::DirectConnection);
        };
        hook(column_->window());
        connect(column_, &QQuickItem::windowChanged, this, hook);
    });
}

void CulledList::set_count(int count) {
    if (count == count_) return;
    count_ = std::max(0, count);
    emit countChanged();
    plan();
}

void CulledList::plan() {
    FlickableView view(flickable_);
    // The rows start where the column stands now. Learnt only at the last
    // measuring pass, the place misses what moved the column since without a
    // scroll: before the first pass a list in a ListView's header stood at
    // 0 while the view's top is its negative origin, so every row fell out
    // of the band as one spacer, the header shrank, the first row came back,
    // the header grew, and so on inside one layout pass, without end.
    if (column_) {
        cache_.top = static_cast<float>(column_->mapToScene(QPointF(0, 0)).y());
        cache_.scroll_y = view.offset_y();
    }
    model_.show(cull::plan_rows(cache_, view, static_cast<std::size_t>(count_), static_cast<float>(gap_)));
}

bool CulledList::measure() {
    if (!column_) return false;
    std::vector<cull::Rect> bounds;
    for (QQuickItem* child : column_->childItems()) {
        // The Repeater itself is a child without size; delegates follow model order.
        if (child->inherits("QQuickRepeater")) continue;
        const QRectF r = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
        bounds.push_back({static_cast<float>(r.x()), static_cast<float>(r.y()), static_cast<float>(r.width()),
                          static_cast<float>(r.height())});
    }
    if (bounds.size() != model_.items().size()) return false;
    FlickableView view(flickable_);
    return cull::measure_culled_rows(model_.items(), cache_, view, bounds);
}

}  // namespace qt_kit
