/*
 * Changes to the digits, player, size or screen ask for a polish, which builds the enlarged face;
 * painting then only draws that image. The face comes from the window's shell when the item names
 * a player and the engine has a shell, and otherwise from the item's own digits. A radius change
 * needs just a repaint, because the corners are clipped while painting.
 */
#include "window/shared/head_item.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtQml>

#include "launcher_view/shell/top_bar.hpp"
#include "window/shell/shell_view.hpp"

namespace window {
namespace {

// The window's faces, where the window has them (a test's own page may not).
ShellView* shell_view(const QObject* item) {
    auto* engine = qmlEngine(item);
    if (!engine) return nullptr;
    // The id is negative when the type is not registered, so it is checked before the engine is
    // asked for the singleton.
    const int type = qmlTypeId("Torvane.Window", 1, 0, "ShellView");
    return type < 0 ? nullptr : engine->singletonInstance<ShellView*>(type);
}

}  // namespace

PlayerHeadItem::PlayerHeadItem(QQuickItem* parent) : PictureItem(parent) {}

void PlayerHeadItem::set_pixels(const QString& pixels) {
    if (pixels == pixels_) return;
    pixels_ = pixels;
    // Set before the signal, which also announces shown: a handler reading it gets the value for
    // the new digits.
    shown_ = launcher_view::head_pixels(pixels_.toStdString()).has_value();
    emit pixels_changed();
    polish();
}

void PlayerHeadItem::set_player(const QString& player) {
    if (player == player_) return;
    player_ = player;
    emit player_changed();
    polish();
}

void PlayerHeadItem::set_radius(qreal radius) {
    if (radius == radius_) return;
    radius_ = radius;
    emit radius_changed();
    update();
}

void PlayerHeadItem::geometryChange(const QRectF& now, const QRectF& before) {
    PictureItem::geometryChange(now, before);
    if (now.size() != before.size()) polish();
}

void PlayerHeadItem::itemChange(ItemChange change, const ItemChangeData& data) {
    PictureItem::itemChange(change, data);
    // Another display's scale factor is another enlargement.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) polish();
}

void PlayerHeadItem::updatePolish() {
    PictureItem::updatePolish();
    // Width alone sets the enlargement; paint stretches the result over the full width and height.
    const auto size = static_cast<float>(width());
    const auto scale = window() ? static_cast<float>(window()->effectiveDevicePixelRatio()) : 1.0F;
    // Dropped first, so an item without a picture or width ends with null and paints nothing.
    image_.reset();
    if (shown_ && size > 0) {
        auto* shell = player_.isEmpty() ? nullptr : shell_view(this);
        if (shell) {
            image_ = shell->head_image(player_.toStdString(), size, scale);
        } else if (const auto rgba = launcher_view::head_pixels(pixels_.toStdString())) {
            // Eight cells share the width: an item 40 wide passes 5 as the cell size.
            image_ = std::make_shared<const art::RenderImage>(art::upscale_pixel_art(*rgba, 8, 8, size / 8, scale));
        }
    }
    update();
}

void PlayerHeadItem::paint(QPainter* painter) {
    if (!image_ || image_->width == 0) return;
    // The image's own bytes, blue, green, red, alpha premultiplied: no copy.
    const QImage face(image_->bgra.data(), static_cast<int>(image_->width), static_cast<int>(image_->height),
                      static_cast<qsizetype>(image_->width) * 4, QImage::Format_ARGB32_Premultiplied);
    // Hard edges: a head is pixel art.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (radius_ > 0) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(0, 0, width(), height()), radius_, radius_);
        painter->setClipPath(corners);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), face);
}

}  // namespace window
