// A player's head: the skin's 8 by 8 face scaled to the item's box with hard
// pixel edges, from the 512 hexadecimal digits the heads job sends.
#pragma once

#include "qt_kit/picture_item.hpp"
#include <QString>

namespace window {

class PlayerHeadItem : public qt_kit::PictureItem {
    Q_OBJECT
    Q_PROPERTY(QString pixels READ pixels WRITE set_pixels NOTIFY pixels_changed)
    // False while the digits hold no picture: the item then draws nothing.
    Q_PROPERTY(bool shown READ shown NOTIFY pixels_changed)
    // The box's corner radius, which the face is clipped to.
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY radius_changed)

public:
    explicit PlayerHeadItem(QQuickItem* parent = nullptr);

    QString pixels() const { return pixels_; }
    void set_pixels(const QString& pixels);
    bool shown() const { return shown_; }
    qreal radius() const { return radius_; }
    void set_radius(qreal radius);

    void paint(QPainter* painter) override;

signals:
    void pixels_changed();
    void radius_changed();

private:
    QString pixels_;
    bool shown_ = false;
    qreal radius_ = 0;
};

}  // namespace window
