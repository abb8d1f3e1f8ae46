#include "qt_kit/picture_item.hpp"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qt_kit {
namespace {

// Draws the item's picture into the window as Qt's painter node draws it.
class PictureNode final : public QSGRenderNode {
public:
    explicit PictureNode(QQuickWindow* shown) : window_(shown) {}
    QPixmap picture;
    bool smooth = true;

    void render(const RenderState* state) override {
        auto* painter = static_cast<QPainter*>(
            window_->rendererInterface()->getResource(window_, QSGRendererInterface::PainterResource));
        if (!painter) return;
        // Qt's renderer leaves out a picture none of whose whole pixels lies
        // in its clip or the window, so a sliver at a clip's edge stays unseen.
        const QTransform to_window = matrix()->toTransform();
        const QRectF placed = to_window.mapRect(rect());
        const QRect whole(QPoint(static_cast<int>(std::ceil(placed.left())), static_cast<int>(std::ceil(placed.top()))),
                          QPoint(static_cast<int>(std::floor(placed.right())) - 1,
                                 static_cast<int>(std::floor(placed.bottom())) - 1));
        const QRegion* clip = state->clipRegion();
        // Under a clip, an empty region means clipped away, not unclipped.
        if (clip && clip->isEmpty() && under_clip()) return;
        if (clip && !clip->isEmpty() && !clip->intersects(whole)) return;
        if (!whole.intersects(QRect(QPoint(0, 0), window_->size()))) return;
        // The renderer may already hold the painter to the part it repaints.
        const bool held = painter->hasClipping();
        if (held && !painter->clipRegion().intersects(whole)) return;
        // The clip is in the target's pixels, so it goes before the transform.
        if (clip && !clip->isEmpty()) painter->setClipRegion(*clip, held ? Qt::IntersectClip : Qt::ReplaceClip);
        painter->setTransform(to_window);
        painter->setOpacity(inheritedOpacity());
        painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter->drawPixmap(QPoint(0, 0), picture);
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return QRectF(QPointF(0, 0), picture.size()); }

private:
    bool under_clip() const {
        for (const QSGNode* node = parent(); node; node = node->parent())
            if (node->type() == QSGNode::ClipNodeType) return true;
        return false;
    }

    QQuickWindow* window_;
};

}  // namespace

QSGNode* PictureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    QQuickWindow* shown = window();
    const double w = width(), h = height();
    const bool ours_before = !qt_node_;
    if (!qt_node_ &&
        (!shown || shown->rendererInterface()->graphicsApi() != QSGRendererInterface::Software ||
         shown->effectiveDevicePixelRatio() != 1 || w != std::floor(w) || h != std::floor(h)))
        qt_node_ = true;
    if (qt_node_) {
        // Ours goes; Qt's painted item makes its own from nothing.
        if (old && ours_before) {
            delete old;
            old = nullptr;
        }
        return QQuickPaintedItem::updatePaintNode(old, data);
    }
    auto* node = static_cast<PictureNode*>(old);
    if (w < 1 || h < 1) {
        delete node;
        return nullptr;
    }
    // Painted as Qt's painter node paints its picture: cleared to transparent
    // unless the item covers it, the item's antialiasing as render hints.
    const QSize size(static_cast<int>(w), static_cast<int>(h));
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
    if (!node) node = new PictureNode(shown);
    node->smooth = smooth();
    // The node's picture takes over the image's pixels; nothing is copied.
    node->picture = QPixmap::fromImage(std::move(picture), Qt::NoFormatConversion);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

QRectF cover(QSizeF picture, QSizeF box) {
    const qreal scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF seen(box.width() / scale, box.height() / scale);
    return {(picture.width() - seen.width()) / 2, (picture.height() - seen.height()) / 2, seen.width(), seen.height()};
}

}  // namespace qt_kit
