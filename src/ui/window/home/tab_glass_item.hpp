// The home page's tab area glass: a folder whose tab sits behind the row of
// tabs, shaped from the row's size that its recorder keeps in the page's cells,
// or one rounded surface while the tabs leave no room for the folder.
#pragma once

#include <QPointer>

#include "qt_kit/recorder_item.hpp"
#include "window/shared/shown_painted_item.hpp"

namespace window {

class TabGlassItem : public ShownPaintedItem {
    Q_OBJECT
    Q_PROPERTY(qt_kit::RecorderCells* cells READ cells WRITE set_cells NOTIFY cells_changed)
    // How the last paint was shaped: "folder", "surface", or "" before a paint.
    Q_PROPERTY(QString shape READ shape NOTIFY shape_changed)

public:
    explicit TabGlassItem(QQuickItem* parent = nullptr);

    qt_kit::RecorderCells* cells() const { return cells_; }
    void set_cells(qt_kit::RecorderCells* cells);
    QString shape() const { return shape_; }

    void paint(QPainter* painter) override;
    // The glass is the window's backdrop at the item's place in the window: a
    // scroll of the page moves it there without changing its geometry.
    Q_INVOKABLE void repaint() { update(); }

protected:
    void geometryChange(const QRectF& now, const QRectF& before) override;

signals:
    void cells_changed();
    void shape_changed();

private:
    // Names the shape for the current size and cell, and repaints.
    void reshape();

    QPointer<qt_kit::RecorderCells> cells_;
    QMetaObject::Connection recorded_;
    QString shape_;
};

}  // namespace window
