#include "window/shared/rounded_picture_item.hpp"

#include "qt_kit/picture_item.hpp"

#include <QBrush>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QTransform>
#include <QtQml>
#include <algorithm>
#include <cmath>

namespace window {
namespace {

QString path_of(const QUrl& url) {
    if (url.scheme() == QLatin1String("qrc")) return QLatin1Char(':') + url.path();
    if (url.isLocalFile()) return url.toLocalFile();
    return url.scheme().isEmpty() ? url.path() : QString();
}

}  // namespace

RoundedPictureItem::RoundedPictureItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(false);
}

void RoundedPictureItem::set_source(const QUrl& source) {
    if (source == source_) return;
    source_ = source;
    read_for_ = {};
    read();
}

void RoundedPictureItem::set_radius(qreal radius) {
    if (radius == radius_) return;
    radius_ = radius;
    emit changed();
    update();
}

void RoundedPictureItem::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickPaintedItem::geometryChange(now, before);
    if (now.size() != before.size()) read();
}

void RoundedPictureItem::read() {
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize device(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    if (device == read_for_ && !picture_.isNull()) return;
    read_for_ = device;
    picture_ = {};
    const QString path = path_of(source_);
    if (!path.isEmpty() && !device.isEmpty()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize full = reader.size();
        // A large picture is decoded only as large as the box shows it (twice, for a smooth scale-down).
        if (full.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            const qreal fit = std::max(qreal(device.width()) / full.width(), qreal(device.height()) / full.height());
            if (fit * 2 < 1) reader.setScaledSize((QSizeF(full) * fit * 2).toSize());
        }
        picture_ = reader.read();
    }
    emit changed();
    update();
}

void RoundedPictureItem::paint(QPainter* painter) {
    if (picture_.isNull() || width() <= 0 || height() <= 0) return;
    const QRectF box(0, 0, width(), height());
    const QRectF seen = qt_kit::cover(picture_.size(), box.size());
    const qreal scale = box.width() / seen.width();
    QBrush picture(picture_);
    picture.setTransform(QTransform().translate(-seen.x() * scale, -seen.y() * scale).scale(scale, scale));
    fill_rounded(*painter, box, radius_, picture);
}

void fill_rounded(QPainter& painter, const QRectF& box, qreal radius, const QBrush& brush) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath corners;
    corners.addRoundedRect(box, radius, radius);
    painter.fillPath(corners, brush);
}

void register_rounded_picture_type() { qmlRegisterType<RoundedPictureItem>("Torvane.Window", 1, 0, "RoundedPicture"); }

}  // namespace window
