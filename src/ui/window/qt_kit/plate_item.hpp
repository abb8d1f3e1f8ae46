// The plate's canvas: its fill and edge rectangles as square quads.
#pragma once

#include <QColor>
#include "qt_kit/picture_item.hpp"

namespace qt_kit {

class PlateItem : public PictureItem {
    Q_OBJECT
    Q_PROPERTY(qreal step MEMBER step_ NOTIFY changed)
    Q_PROPERTY(int depth MEMBER depth_ NOTIFY changed)
    Q_PROPERTY(QColor fill MEMBER fill_ NOTIFY changed)        // transparent: no fill
    Q_PROPERTY(QColor edge MEMBER edge_ NOTIFY changed)        // transparent: no edge
    Q_PROPERTY(qreal edgeWidth MEMBER edge_width_ NOTIFY changed)

public:
    explicit PlateItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    qreal step_ = 0;
    int depth_ = 1;
    QColor fill_ = Qt::transparent;
    QColor edge_ = Qt::transparent;
    qreal edge_width_ = 1;
};

}  // namespace qt_kit
