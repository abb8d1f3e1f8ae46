#include "window/shared/rounded_picture_item.hpp"

#include "qt_kit/picture_item.hpp"

#include <QBrush>
#include <QBuffer>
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

// A fragment names no other file: the picture cache's addresses carry the
// file's version in it, so a picture written over the file is read again.
QString path_of(const QUrl& url) {
    if (url.scheme() == QLatin1String("qrc")) return QLatin1Char(':') + url.path();
    if (url.isLocalFile()) return url.toLocalFile();
    return url.scheme().isEmpty() ? url.path() : QString();
}

}  // namespace

RoundedPictureItem::RoundedPictureItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(false);
    connect(this, &QQuickItem::smoothChanged, this, [this] { update(); });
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
    // A row's picture held in memory comes as a data: URL (a pack's pack.png, a server's favicon).
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const bool inline_data = source_.scheme() == QLatin1String("data");
    if (inline_data) {
        const QString text = source_.toString(QUrl::FullyEncoded);
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma > 0 && text.left(comma).endsWith(QLatin1String(";base64")))
            bytes = QByteArray::fromBase64(text.mid(comma + 1).toLatin1());
        buffer.open(QIODevice::ReadOnly);
    }
    const QString path = inline_data ? QString() : path_of(source_);
    if ((inline_data ? !bytes.isEmpty() : !path.isEmpty()) && !device.isEmpty()) {
        QImageReader reader;
        if (inline_data) reader.setDevice(&buffer); else reader.setFileName(path);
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
    // Pixel art (smooth off) keeps its square pixels; the corners stay smooth-edged.
    fill_rounded(*painter, box, radius_, picture, smooth());
}

void fill_rounded(QPainter& painter, const QRectF& box, qreal radius, const QBrush& brush, bool smooth_pixels) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_pixels);
    QPainterPath corners;
    corners.addRoundedRect(box, radius, radius);
    painter.fillPath(corners, brush);
}

void register_rounded_picture_type() { qmlRegisterType<RoundedPictureItem>("Torvane.Window", 1, 0, "RoundedPicture"); }

}  // namespace window
