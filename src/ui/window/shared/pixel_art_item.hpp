// A small picture of pixel art, such as a skin's front view, drawn enlarged
// with hard pixel edges from the hexadecimal RGBA digits the program sends.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

namespace window {

class PixelArtItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString pixels READ pixels WRITE set_pixels NOTIFY picture_changed)
    Q_PROPERTY(int pictureWidth READ picture_width WRITE set_picture_width NOTIFY picture_changed)
    Q_PROPERTY(int pictureHeight READ picture_height WRITE set_picture_height NOTIFY picture_changed)
    // False while the digits do not make a picture of that size: nothing is drawn then.
    Q_PROPERTY(bool shown READ shown NOTIFY picture_changed)

public:
    explicit PixelArtItem(QQuickItem* parent = nullptr);

    QString pixels() const { return pixels_; }
    void set_pixels(const QString& pixels);
    int picture_width() const { return width_; }
    void set_picture_width(int width);
    int picture_height() const { return height_; }
    void set_picture_height(int height);
    bool shown() const { return !picture_.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void picture_changed();

private:
    void decode();

    QString pixels_;
    int width_ = 0;
    int height_ = 0;
    QImage picture_;
};

void register_pixel_art_type();

}  // namespace window
