/*
 * Turns an SVG asset into a raster in the asked colour and keeps it in a per-thread cache, from
 * which the item paints. The colour's red, green and blue go into the SVG text and its alpha
 * becomes the painter's opacity. The item holds no raster itself: each paint asks again with its
 * current size, colour and window scale, so a change of source or colour needs only a repaint.
 */
#include "window/shared/icon_item.hpp"

#include <QByteArray>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QtGlobal>
#include <cmath>
#include <map>
#include <tuple>

#include "icons/icons.hpp"

namespace window {
namespace {

// name, width, height, colour (ARGB), scale x 100
using RasterKey = std::tuple<QString, int, int, QRgb, int>;

std::map<RasterKey, QImage>& raster_cache() {
    // Painting runs on the GUI thread only (basic render loop).
    thread_local std::map<RasterKey, QImage> cache;
    return cache;
}

// The document with the root's colour set, which currentColor resolves to.
QByteArray coloured(std::string_view svg, const QColor& colour) {
    // The attribute goes right behind the four characters of the tag's opening. The colour name
    // written there has no alpha; icon_raster applies that separately.
    QByteArray bytes(svg.data(), static_cast<qsizetype>(svg.size()));
    const qsizetype root = bytes.indexOf("<svg");
    if (root < 0) return bytes;
    const QByteArray attribute = " color=\"" + colour.name(QColor::HexRgb).toLatin1() + "\"";
    bytes.insert(root + 4, attribute);
    return bytes;
}

}  // namespace

QImage icon_raster(const QString& path, QSize logical, const QColor& colour, qreal scale) {
    const QByteArray utf8 = path.toUtf8();
    const auto svg = icons::IconAssets::load(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (!svg || logical.isEmpty() || !(scale > 0)) return {};
    // The scale is keyed in hundredths: 1.25 becomes 125, and 1.251 shares that raster.
    const RasterKey key{path, logical.width(), logical.height(), colour.rgba(),
                        static_cast<int>(std::lround(scale * 100))};
    auto& cache = raster_cache();
    if (const auto hit = cache.find(key); hit != cache.end()) return hit->second;

    // Rounded up so a fraction of a pixel is not cut off: 17 at scale 1.25 is 21.25, which gives
    // 22 pixels.
    const QSize pixels(static_cast<int>(std::ceil(logical.width() * scale)),
                       static_cast<int>(std::ceil(logical.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(coloured(*svg, colour));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (colour.alpha() < 255) painter.setOpacity(colour.alphaF());
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    image.setDevicePixelRatio(scale);
    // A colour animation asks for a raster per step; a bound keeps them from
    // piling up (the icons in use are simply drawn again).
    if (cache.size() >= 1024) cache.clear();
    cache.emplace(key, image);
    return image;
}

IconItem::IconItem(QQuickItem* parent) : PictureItem(parent) {
    setImplicitSize(24, 24);
}

void IconItem::set_source(const QString& source) {
    if (source == source_) return;
    source_ = source;
    emit source_changed();
    update();
}

void IconItem::set_color(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit color_changed();
    update();
}

bool IconItem::found() const {
    const QByteArray utf8 = source_.toUtf8();
    return icons::IconAssets::load(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))
        .has_value();
}

void IconItem::paint(QPainter* painter) {
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A side under half a unit rounds to 0, which yields a null raster and draws nothing.
    const QSize logical(static_cast<int>(std::lround(width())), static_cast<int>(std::lround(height())));
    const QImage raster = icon_raster(source_, logical, color_, scale);
    if (raster.isNull()) return;
    // The target box is given explicitly, so a raster that was rounded up is fitted back into the
    // logical size.
    painter->drawImage(QRectF(0, 0, logical.width(), logical.height()), raster);
}

}  // namespace window
