// A picture that fills its box as a cover (cropped to the box's shape, never
// stretched) inside rounded corners, drawn smooth at the window's scale. Qt
// Quick's own clipping keeps square corners, and this build has no shader
// tools for a mask. The picture is read once per source, decoded no larger
// than the box needs.
#pragma once

#include <QBrush>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>

namespace window {

class RoundedPictureItem : public QQuickPaintedItem {
    Q_OBJECT
    // A qrc: or file: picture; empty draws nothing.
    Q_PROPERTY(QUrl source READ source WRITE set_source NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY changed)
    // The picture was read (false also when it could not be).
    Q_PROPERTY(bool ready READ ready NOTIFY changed)

public:
    explicit RoundedPictureItem(QQuickItem* parent = nullptr);

    QUrl source() const { return source_; }
    void set_source(const QUrl& source);
    qreal radius() const { return radius_; }
    void set_radius(qreal radius);
    bool ready() const { return !picture_.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void changed();

protected:
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    void read();

    QUrl source_;
    qreal radius_ = 0;
    QImage picture_;
    QSize read_for_;  // the device size the picture was decoded for
};

// Fills `box` with `brush` inside corners of `radius`, smooth-edged (a painter's clip has no smooth edge).
void fill_rounded(QPainter& painter, const QRectF& box, qreal radius, const QBrush& brush, bool smooth_pixels = true);

void register_rounded_picture_type();

}  // namespace window
