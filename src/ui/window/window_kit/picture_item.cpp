#include "window_kit/picture_item.hpp"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>

#include <cmath>

namespace window_kit {

QSGNode* PictureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    QQuickWindow* shown = window();
    const double w = width(), h = height();
    const bool ours_before = !qt_node_;
    if (!qt_node_ &&
        (!shown || shown->rendererInterface()->graphicsApi() != QSGRendererInterface::Software ||
         shown->effectiveDevicePixelRatio() != 1))
        qt_node_ = true;
    if (qt_node_) {
        // Ours goes; Qt's painted item makes its own from nothing.
        if (old && ours_before) {
            delete old;
            old = nullptr;
        }
        return QQuickPaintedItem::updatePaintNode(old, data);
    }
    auto* node = static_cast<QSGImageNode*>(old);
    if (w < 1 || h < 1) {
        delete node;
        return nullptr;
    }
    // Painted as Qt's painter node paints its picture: cleared to transparent
    // unless the item covers it, the item's smoothing as render hints.
    const QSize size(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
    QImage picture(size, opaquePainting() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    picture.fill(opaquePainting() ? Qt::black : Qt::transparent);
    {
        QPainter painter(&picture);
        if (antialiasing())
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
        if (fillColor().isValid() && fillColor().alpha() > 0) painter.fillRect(QRect(QPoint(), size), fillColor());
        paint(&painter);
    }
    if (!node) {
        node = shown->createImageNode();
        node->setOwnsTexture(true);
    }
    node->setFiltering(antialiasing() ? QSGTexture::Linear : QSGTexture::Nearest);
    // The texture takes the picture; this item keeps none of its own.
    node->setTexture(shown->createTextureFromImage(picture));
    picture = QImage();
    node->setRect(QRectF(0, 0, size.width(), size.height()));
    return node;
}

}  // namespace window_kit
