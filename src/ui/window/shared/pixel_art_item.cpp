/*
 * Turns a string of hexadecimal digits into an RGBA image and draws it stretched over the item.
 * Each setter that sees a new value runs `decode()`, which checks the digits against both
 * dimensions and keeps either a finished image or none. `paint()` draws the image held, so the
 * three properties may be set in whatever order.
 */
#include "window/shared/pixel_art_item.hpp"

#include <QPainter>
#include <QtQml/qqml.h>

namespace window {
namespace {

// Only lower-case letters count: 'b' gives 11, while 'B' gives -1 and makes `decode()` drop the
// whole picture.
int digit(QChar c) {
    const auto u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

}  // namespace

PixelArtItem::PixelArtItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PixelArtItem::set_pixels(const QString& pixels) {
    if (pixels == pixels_) return;
    pixels_ = pixels;
    decode();
}

void PixelArtItem::set_picture_width(int width) {
    if (width == width_) return;
    width_ = width;
    decode();
}

void PixelArtItem::set_picture_height(int height) {
    if (height == height_) return;
    height_ = height;
    decode();
}

void PixelArtItem::decode() {
    picture_ = QImage();
    const qsizetype bytes = qsizetype{width_} * height_ * 4;
    // Two digits make a byte and four bytes a pixel, so a 16 by 32 picture needs exactly 4096
    // digits. This check keeps the indexing below inside the string.
    if (width_ > 0 && height_ > 0 && width_ <= 256 && height_ <= 256 && pixels_.size() == bytes * 2) {
        QImage picture(width_, height_, QImage::Format_RGBA8888);
        bool whole = true;
        for (int row = 0; row < height_ && whole; ++row) {
            auto* line = picture.scanLine(row);
            for (int i = 0; i < width_ * 4; ++i) {
                const auto at = (qsizetype{row} * width_ * 4 + i) * 2;
                const int high = digit(pixels_[at]), low = digit(pixels_[at + 1]);
                if (high < 0 || low < 0) {
                    whole = false;
                    break;
                }
                line[i] = static_cast<uchar>(high * 16 + low);
            }
        }
        if (whole) picture_ = std::move(picture);
    }
    emit picture_changed();
    update();
}

void PixelArtItem::paint(QPainter* painter) {
    if (picture_.isNull()) return;
    // Pixel art: each pixel a hard-edged block, never smoothed.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRectF(0, 0, width(), height()), picture_);
}

void register_pixel_art_type() { qmlRegisterType<PixelArtItem>("Torvane.Window", 1, 0, "PixelArt"); }

}  // namespace window
