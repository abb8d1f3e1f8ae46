// The Shop's pictures: an offer's thumbnail ("ShopThumbnail"), asked of the
// window's thumbnail cache with the request the Shop builds for the offer at
// the item's size, and a name tag's mark on a plate ("ShopMark"), drawn once
// per tag, item file and scale. Both ask again when the Shop's models or the
// player's skin change.
#pragma once

#include <QPointer>
#include <QString>
#include <string>

#include "window/wardrobe/cosmetic_pictures_item.hpp"
#include "window/shop/shop_view.hpp"

namespace window {

class ShopThumbnailItem : public CosmeticPictureItem {
    Q_OBJECT
    Q_PROPERTY(QObject* view READ view WRITE set_view)
    Q_PROPERTY(QString offer READ offer WRITE set_offer)
    // Whether the offer asks for a picture at all (a name tag does not).
    Q_PROPERTY(bool asks READ asks NOTIFY asks_changed)
    // The picture's corners that meet its card's round ones, cut to `radius`.
    Q_PROPERTY(qreal radius READ radius WRITE set_radius)
    Q_PROPERTY(int corners READ corners WRITE set_corners)

public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };
    Q_ENUM(Corner)

    using CosmeticPictureItem::CosmeticPictureItem;
    QObject* view() const { return view_; }
    void set_view(QObject* view);
    QString offer() const { return offer_; }
    void set_offer(const QString& offer);
    bool asks() const { return asks_; }
    qreal radius() const { return radius_; }
    void set_radius(qreal radius);
    int corners() const { return corners_; }
    void set_corners(int corners);

signals:
    void asks_changed();

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void host_changed() override;

private:
    QPointer<ShopView> view_;
    QString offer_;
    bool asks_ = false;
    qreal radius_ = 0;
    int corners_ = 0;
    bool timed_ = false;     // counted by the benchmark's timing
    int answered_at_ = -1;  // the benchmark's frame count when this tile's answer came back
    std::string waiting_;  // the key of the drawing this item waits for
    QMetaObject::Connection answered_, pictures_;
};

class ShopMarkItem : public CosmeticPictureItem {
    Q_OBJECT
    Q_PROPERTY(QObject* view READ view WRITE set_view)
    Q_PROPERTY(QString tag READ tag WRITE set_tag)
    // The plate's scale: 1 in the item view, 0.8 in a set's strip, 1.6 on a tile.
    Q_PROPERTY(qreal plateScale READ plate_scale WRITE set_plate_scale)

public:
    using CosmeticPictureItem::CosmeticPictureItem;
    QObject* view() const { return view_; }
    void set_view(QObject* view);
    QString tag() const { return tag_; }
    void set_tag(const QString& tag);
    qreal plate_scale() const { return plate_scale_; }
    void set_plate_scale(qreal scale);

protected:
    void updatePolish() override;
    void host_changed() override { polish(); }

private:
    QPointer<ShopView> view_;
    QString tag_;
    qreal plate_scale_ = 1;
    QMetaObject::Connection pictures_;
};

void register_shop_picture_types();

}  // namespace window
