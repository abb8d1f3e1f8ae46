#include "window/shared/head_item.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "launcher_view/shell/top_bar.hpp"

namespace window {

PlayerHeadItem::PlayerHeadItem(QQuickItem* parent) : PictureItem(parent) {}

void PlayerHeadItem::set_pixels(const QString& pixels) {
    if (pixels == pixels_) return;
    pixels_ = pixels;
    shown_ = launcher_view::head_pixels(pixels_.toStdString()).has_value();
    emit pixels_changed();
    update();
}

void PlayerHeadItem::set_radius(qreal radius) {
    if (radius == radius_) return;
    radius_ = radius;
    emit radius_changed();
    update();
}

void PlayerHeadItem::paint(QPainter* painter) {
    const auto rgba = launcher_view::head_pixels(pixels_.toStdString());
    if (!rgba) return;
    QImage face(8, 8, QImage::Format_RGBA8888);
    for (int row = 0; row < 8; ++row)
        std::copy_n(rgba->data() + row * 32, 32, face.scanLine(row));
    // Hard edges: a head is pixel art.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (radius_ > 0) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(0, 0, width(), height()), radius_, radius_);
        painter->setClipPath(corners);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), face);
}

}  // namespace window
