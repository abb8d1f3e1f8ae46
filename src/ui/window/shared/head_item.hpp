// A player's head: the skin's 8 by 8 face enlarged to the item's box with
// hard pixel edges. A head that names its player draws the face the window
// keeps for that player, enlarged once per size and scale factor for every
// head of that player; one without draws the 512 hexadecimal digits it is given.
#pragma once

#include <memory>

#include "art/art.hpp"
#include "qt_kit/picture_item.hpp"
#include <QString>

namespace window {

class PlayerHeadItem : public qt_kit::PictureItem {
    Q_OBJECT
    Q_PROPERTY(QString pixels READ pixels WRITE set_pixels NOTIFY pixels_changed)
    // The player's id among the window's faces; empty: the digits alone. The
    // digits still say when the face changed and whether there is one.
    Q_PROPERTY(QString player READ player WRITE set_player NOTIFY player_changed)
    // False while the digits hold no picture: the item then draws nothing.
    Q_PROPERTY(bool shown READ shown NOTIFY pixels_changed)
    // The box's corner radius, which the face is clipped to.
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY radius_changed)

public:
    explicit PlayerHeadItem(QQuickItem* parent = nullptr);

    QString pixels() const { return pixels_; }
    void set_pixels(const QString& pixels);
    QString player() const { return player_; }
    void set_player(const QString& player);
    bool shown() const { return shown_; }
    qreal radius() const { return radius_; }
    void set_radius(qreal radius);

    void paint(QPainter* painter) override;

signals:
    void pixels_changed();
    void player_changed();
    void radius_changed();

protected:
    // The image is taken on the window's thread, before the frame is drawn.
    void updatePolish() override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    QString pixels_;
    QString player_;
    bool shown_ = false;
    qreal radius_ = 0;
    // The enlarged face drawn, shared with the window's store for a player's head.
    std::shared_ptr<const art::RenderImage> image_;
};

}  // namespace window
