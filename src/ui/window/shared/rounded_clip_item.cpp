/*
 * Grabs the source item into an image and paints that image as a brush through a rounded path.
 * Requests go through `refresh()`, which schedules a polish, and `updatePolish()` then starts the
 * grab. The result arrives later through a signal, so `pending_` and `again_` keep to one grab at
 * a time without losing a request made meanwhile.
 */
#include "window/shared/rounded_clip_item.hpp"

#include <QBrush>
#include <QQuickWindow>
#include <QTransform>
#include <QtQml>
#include <cmath>

#include "window/shared/rounded_picture_item.hpp"

namespace window {

RoundedClipItem::RoundedClipItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(false);
}

void RoundedClipItem::set_source(QQuickItem* source) {
    if (source == source_) return;
    // Without this, size changes of the former source would still start grabs.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    picture_ = {};
    if (source_) {
        connect(source_, &QQuickItem::widthChanged, this, &RoundedClipItem::refresh);
        connect(source_, &QQuickItem::heightChanged, this, &RoundedClipItem::refresh);
    }
    emit changed();
    refresh();
}

void RoundedClipItem::set_radius(qreal radius) {
    if (radius == radius_) return;
    radius_ = radius;
    emit changed();
    update();
}

// Grabs happen in the frame's polish, so several changes in one frame make one grab.
void RoundedClipItem::refresh() { polish(); }

void RoundedClipItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) refresh();
}

void RoundedClipItem::updatePolish() {
    QQuickPaintedItem::updatePolish();
    grab();
}

void RoundedClipItem::grab() {
    QQuickWindow* shown = window();
    if (!source_ || !shown) return;
    if (pending_) {
        again_ = true;
        return;
    }
    // A window not yet shown cannot render a grab: wait for it.
    if (!shown->isVisible()) {
        // Several polishes may pass while the window is hidden; the check keeps them to one
        // connection, which ends itself at the first showing.
        if (!shown_)
            shown_ = connect(shown, &QWindow::visibleChanged, this, [this](bool visible) {
                if (!visible) return;
                disconnect(shown_);
                refresh();
            });
        return;
    }
    // The grab is sized in device pixels, rounded up: a source 101 wide at scale 1.5 gives 152
    // pixels.
    const qreal scale = shown->effectiveDevicePixelRatio();
    const QSize device(static_cast<int>(std::ceil(source_->width() * scale)),
                       static_cast<int>(std::ceil(source_->height() * scale)));
    if (device.isEmpty()) {
        if (!picture_.isNull()) {
            picture_ = {};
            emit changed();
            update();
        }
        return;
    }
    pending_ = source_->grabToImage(device);
    if (!pending_) return;
    connect(pending_.data(), &QQuickItemGrabResult::ready, this, [this] {
        if (!pending_) return;
        picture_ = pending_->image();
        // Cleared before a further refresh, as `grab()` starts nothing while a result is pending.
        pending_.reset();
        emit changed();
        update();
        // However many requests came during the grab, one more covers them all.
        if (again_) {
            again_ = false;
            refresh();
        }
    });
}

void RoundedClipItem::paint(QPainter* painter) {
    if (picture_.isNull() || width() <= 0 || height() <= 0) return;
    const QRectF box(0, 0, width(), height());
    QBrush picture(picture_);
    // Brush textures are laid out in picture pixels, so they are scaled to the box: a 200 pixel
    // wide picture in a box 100 wide gets 0.5.
    picture.setTransform(QTransform::fromScale(box.width() / picture_.width(), box.height() / picture_.height()));
    fill_rounded(*painter, box, radius_, picture);
}

void register_rounded_clip_type() { qmlRegisterType<RoundedClipItem>("Torvane.Window", 1, 0, "RoundedClip"); }

}  // namespace window
