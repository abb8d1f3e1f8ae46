/*
 * Records where items lie in the scene into cells that QML can query. Once per frame the window's
 * hook calls record_now, which maps the item's rectangle to the scene and passes it to the
 * subclass's record. Hidden items and those without cells record nothing, so earlier values stay.
 */
#include "qt_kit/recorder_item.hpp"

#include <QQuickWindow>

namespace qt_kit {

// Both pointers are filled here, so the getters dereference them without a null check; the tab
// size starts as an empty optional.
RecorderCells::RecorderCells(QObject* parent)
    : QObject(parent),
      rows_(std::make_shared<frame::RowBoundsMap::element_type>()),
      tab_size_(std::make_shared<std::optional<frame::Size>>()) {}

QRectF RecorderCells::rowBounds(const QString& name) const {
    const auto it = rows_->find(name.toStdString());
    if (it == rows_->end()) return {};
    return {it->second.x, it->second.y, it->second.width, it->second.height};
}

QSizeF RecorderCells::tabSize() const {
    if (!*tab_size_) return {};
    return {(*tab_size_)->width, (*tab_size_)->height};
}

SceneRecorder::SceneRecorder(QQuickItem* parent) : QQuickItem(parent) {
    // After the frame's polish the item's scene position is final; the GUI thread
    // is held while the scene synchronises, so the cells see one writer.
    connect(this, &QQuickItem::windowChanged, this, [this](QQuickWindow* w) {
        // Drops the previous window's hook first, so an item that moves between windows isn't
        // recorded by both; a null window leaves it unhooked.
        QObject::disconnect(frame_);
        // With a threaded render loop this signal comes from the render thread; a direct
        // connection runs the slot at once, where an automatic one would queue it until after the
        // synchronisation.
        if (w) frame_ = connect(w, &QQuickWindow::beforeSynchronizing, this, [this] { record_now(); },
                                Qt::DirectConnection);
    });
}

void SceneRecorder::record_now() {
    if (!cells_ || !isVisible()) return;
    const QRectF r = mapRectToScene(QRectF(0, 0, width(), height()));
    record(*cells_, {static_cast<float>(r.x()), static_cast<float>(r.y()), static_cast<float>(r.width()),
                     static_cast<float>(r.height())});
}

void RowBoundsRecorder::record(RecorderCells& cells, const frame::Bounds& b) {
    frame::record_row_bounds(cells.rows(), name_.toStdString(), b);
}

void TabSizeRecorder::record(RecorderCells& cells, const frame::Bounds& b) {
    // Copied by value because recording goes to this same cell; without the comparison, an
    // unchanged layout would signal every frame.
    const std::optional<frame::Size> before = *cells.tab_size();
    frame::record_tab_size(cells.tab_size(), b);
    if (*cells.tab_size() != before) emit cells.tabSizeChanged();
}

}  // namespace qt_kit
