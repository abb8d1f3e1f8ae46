// An icon of the compiled-in sets, drawn in the element's colour: the SVG's
// root gets that colour, so its currentColor fills and strokes follow it.
#pragma once

#include <QColor>
#include <QImage>
#include "qt_kit/picture_item.hpp"
#include <QString>

namespace window {

class IconItem : public qt_kit::PictureItem {
    Q_OBJECT
    // An asset path, "icons/{name}.svg" or "icons/glass/{name}.svg".
    Q_PROPERTY(QString source READ source WRITE set_source NOTIFY source_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)
    // False when the path names no icon: the element then draws nothing.
    Q_PROPERTY(bool found READ found NOTIFY source_changed)

public:
    explicit IconItem(QQuickItem* parent = nullptr);

    QString source() const { return source_; }
    void set_source(const QString& source);
    QColor color() const { return color_; }
    void set_color(const QColor& color);
    bool found() const;

    void paint(QPainter* painter) override;

signals:
    void source_changed();
    void color_changed();

private:
    QString source_;
    QColor color_{Qt::white};
};

// The raster of an icon at a pixel size, colour and scale; one per such key
// for the run, so elements may ask on every frame. A null image for a path
// that names no icon.
QImage icon_raster(const QString& path, QSize logical, const QColor& colour, qreal scale);

}  // namespace window
