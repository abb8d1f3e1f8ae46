/*
 * Feeds two QML items, an offer's thumbnail and a name tag's mark, with pictures from a shared
 * host. Setters and signals don't draw; they call polish(), and updatePolish() then reads the
 * current view, size and scale once for however many changes came before it.
 */
#include "window/shop_pictures_item.hpp"

#include <cstdio>

namespace window {

void ShopThumbnailItem::set_view(QObject* view) {
    // The old view's connection goes first, so a replaced view can't polish this item. An object
    // of another type casts to null, and updatePolish() then returns early.
    disconnect(pictures_);
    view_ = qobject_cast<ShopView*>(view);
    if (view_) pictures_ = connect(view_, &ShopView::pictures_changed, this, [this] { polish(); });
    polish();
}

void ShopThumbnailItem::set_offer(const QString& offer) {
    offer_ = offer;
    polish();
}

void ShopThumbnailItem::geometryChange(const QRectF& now_box, const QRectF& before) {
    QQuickItem::geometryChange(now_box, before);
    // A move alone keeps the picture; the request depends on width and height.
    if (now_box.size() != before.size()) polish();
}

void ShopThumbnailItem::host_changed() {
    disconnect(answered_);
    answered_ = connect(host_, &PictureHost::answered, this, [this] { polish(); });
    polish();
}

void ShopThumbnailItem::updatePolish() {
    if (!host_ || !view_ || width() <= 0 || height() <= 0) return;
    const auto request =
        view_->thumbnail(offer_.toStdString(), static_cast<float>(width()), static_cast<float>(height()));
    // Signals only when the answer flips, so repeated polishes stay quiet.
    if (request.has_value() != asks_) {
        asks_ = request.has_value();
        emit asks_changed();
    }
    if (!request) {
        show(nullptr);
        return;
    }
    auto [skin, model] = view_->thumbnail_skin();
    const auto picture = host_->request_thumbnail(*request, scale(), std::move(skin), model);
    // Without a picture yet the item shows none; the host's answered signal polishes again and the
    // request is repeated.
    show(picture ? *picture : nullptr);
}

void ShopMarkItem::set_view(QObject* view) {
    disconnect(pictures_);
    view_ = qobject_cast<ShopView*>(view);
    if (view_) pictures_ = connect(view_, &ShopView::pictures_changed, this, [this] { polish(); });
    polish();
}

void ShopMarkItem::set_tag(const QString& tag) {
    tag_ = tag;
    polish();
}

void ShopMarkItem::set_plate_scale(qreal scale) {
    plate_scale_ = scale;
    polish();
}

void ShopMarkItem::updatePolish() {
    if (!host_ || !view_) return;
    const auto [model, hash] = view_->name_tag(tag_.toStdString());
    if (!model) {
        show(nullptr);
        return;
    }
    char factor[32];
    std::snprintf(factor, sizeof factor, "%g", plate_scale_);
    const auto& mark = model->texture;
    show(host_->marks.shop_mark(tag_.toStdString() + "@shop" + factor, hash, scale(), mark.pixels, mark.width,
                                mark.height, static_cast<float>(plate_scale_)));
}

void register_shop_picture_types() {
    qmlRegisterType<ShopThumbnailItem>("Torvane.Window", 1, 0, "ShopThumbnail");
    qmlRegisterType<ShopMarkItem>("Torvane.Window", 1, 0, "ShopMark");
}

}  // namespace window
