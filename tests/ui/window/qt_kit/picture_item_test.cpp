// A picture item draws exactly what Qt's painted item draws, holding its
// picture in an image node under the software renderer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>
#include <memory>

#include "qt_kit/picture_item.hpp"

namespace qt_kit {
namespace {

// Translucent, antialiased edges, a stretched picture and text: what a
// difference in clearing, hints or placement would change.
void paint_sample(QPainter& painter, QSizeF size) {
    // Edges that reach the picture's border show how it is placed.
    painter.fillRect(QRectF(0, 0, size.width(), 6), QColor(240, 200, 40));
    painter.fillRect(QRectF(0, size.height() - 6, size.width(), 6), QColor(240, 40, 200, 160));
    QPainterPath path;
    // The 1.5 inset puts the edges halfway through a pixel when the item sits on whole pixels: at
    // 160 wide the shape runs from 1.5 to 158.5, so those edge pixels depend on antialiasing.
    path.addRoundedRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), 9, 9);
    painter.fillPath(path, QColor(40, 120, 200, 150));
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    painter.drawEllipse(QRectF(4, 3, size.width() / 2, size.height() - 7));
    // Six source pixels stretched over a third of the width and half the height, about 53 by 30 in
    // a 160 by 60 item, so the way they are scaled shows. The one clear cell adds an inner edge
    // where alpha is blended too.
    QImage cells(3, 2, QImage::Format_ARGB32_Premultiplied);
    cells.fill(QColor(200, 60, 30, 180));
    cells.setPixelColor(1, 1, QColor(0, 0, 0, 0));
    painter.drawImage(QRectF(size.width() / 2, 5, size.width() / 3, size.height() / 2), cells);
    painter.setPen(QColor(250, 250, 250, 220));
    painter.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, QStringLiteral("Play 1.21"));
}

// The reference: Qt's own painted item running the same paint_sample, so a difference in a grab
// comes from the item and not from the drawing.
struct QtPainted : QQuickPaintedItem {
    using QQuickPaintedItem::QQuickPaintedItem;
    void paint(QPainter* painter) override { paint_sample(*painter, size()); }
};

struct Picture : PictureItem {
    using PictureItem::PictureItem;
    bool image_node = false;
    void paint(QPainter* painter) override { paint_sample(*painter, size()); }
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override {
        QSGNode* node = PictureItem::updatePaintNode(old, data);
        // Set again at each update, so after a grab it tells which kind of node the latest one
        // left. It is false when no node came back.
        image_node = node && node->type() == QSGNode::RenderNodeType;
        return node;
    }
};

// Places and clips are both in window coordinates. An invalid fill leaves the item's own fill
// colour untouched, and a null clip means no clipping.
struct Case {
    const char* what;
    QRectF place;
    bool antialiased, opaque;
    QColor fill;
    bool smooth = true;
    QRectF clip = QRectF();  // a clipping parent's bounds, if any
    qreal opacity = 1;
};

// The item over a striped ground, grabbed from a software-rendered window.
template <class Item>
QImage grab(const Case& c, bool* image_node = nullptr) {
    // Declared before the items so that it is destroyed after them; the item likewise goes before
    // its clipping parent.
    QQuickWindow window;
    window.resize(240, 120);
    window.setColor(QColor(30, 30, 40));
    auto ground = std::make_unique<QtPainted>(window.contentItem());
    ground->setSize(QSizeF(240, 120));
    auto clip = std::make_unique<QQuickItem>(window.contentItem());
    clip->setPosition(c.clip.topLeft());
    // Without a clip the parent covers the whole window from its origin, so both kinds of case
    // build the same item tree.
    clip->setSize(c.clip.isNull() ? QSizeF(240, 120) : c.clip.size());
    clip->setClip(!c.clip.isNull());
    clip->setOpacity(c.opacity);
    auto item = std::make_unique<Item>(clip.get());
    // The item's position is relative to the clipping parent, so the parent's origin is taken off:
    // a place of (20.5, 90.25) under a clip at (10, 5.25) becomes (10.5, 85) and still lands at
    // (20.5, 90.25) in the window.
    item->setPosition(c.place.topLeft() - c.clip.topLeft());
    item->setSize(c.place.size());
    item->setAntialiasing(c.antialiased);
    item->setSmooth(c.smooth);
    item->setOpaquePainting(c.opaque);
    if (c.fill.isValid()) item->setFillColor(c.fill);
    window.show();
    for (int i = 0; i < 200 && !window.isExposed(); ++i) QCoreApplication::processEvents();
    QImage shot = window.grabWindow();
    // A repaint draws the same again.
    item->update();
    // The update marked the item dirty, so this grab paints again and hands updatePaintNode the
    // node from the first one.
    const QImage again = window.grabWindow();
    EXPECT_EQ(shot, again) << c.what;
    // Qt's item has no image_node member, so this must be dropped at compile time for it.
    if constexpr (std::is_same_v<Item, Picture>)
        if (image_node) *image_node = item->image_node;
    return shot;
}

TEST(PictureItem, DrawsAsQtsPaintedItemFromOnePicture) {
    // The graphics API is a setting of the whole process and has to be chosen before the first
    // window is made.
    const auto api = QQuickWindow::graphicsApi();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The clip cases count on exact sums: "almost clipped away" has its clip end at 5.25 + 94.75 =
    // 100 with the item starting at 99.25, leaving three quarters of a pixel row.
    const Case cases[] = {
        {"whole pixels, antialiased", QRectF(20, 10, 160, 60), true, false, QColor()},
        {"whole pixels, not antialiased", QRectF(20, 10, 160, 60), false, false, QColor()},
        {"fractional size", QRectF(20, 10, 150.5, 61.25), true, false, QColor()},
        {"fractional place", QRectF(20.5, 10.25, 160, 60), true, false, QColor()},
        {"fractional place, not antialiased", QRectF(20.5, 10.25, 160, 60), false, false, QColor()},
        {"fractional place, not smooth", QRectF(20.5, 10.75, 160, 60), true, false, QColor(), false},
        {"fractional place and size, neither", QRectF(20.5, 10.75, 150.4, 60.6), false, false, QColor(), false},
        {"under a clip", QRectF(20.5, 90.25, 160, 60), true, false, QColor(), true, QRectF(10, 5.25, 200, 96.75)},
        {"almost clipped away", QRectF(20, 99.25, 160, 60), true, false, QColor(), true, QRectF(10, 5.25, 200, 94.75)},
        {"clipped away, in the window", QRectF(20, 70, 160, 40), true, false, QColor(), true, QRectF(10, 5, 200, 50)},
        {"a sliver in the window", QRectF(20, 119.25, 160, 60), true, false, QColor()},
        {"faded", QRectF(20.5, 10.25, 160, 60), true, false, QColor(), true, QRectF(), 0.6},
        {"past the window's edge", QRectF(20, 105.25, 160, 60), true, false, QColor()},
        {"filled", QRectF(12, 14, 120, 80), true, false, QColor(10, 200, 90, 120)},
        {"opaque and filled", QRectF(12, 14, 120, 80), true, true, QColor(10, 200, 90)},
    };
    for (const auto& c : cases) {
        bool image_node = false;
        const QImage ours = grab<Picture>(c, &image_node);
        const QImage qts = grab<QtPainted>(c);
        ASSERT_FALSE(ours.isNull()) << c.what;
        // A size between pixels is left to Qt's painter node, which stretches its picture.
        const bool whole = c.place.width() == std::floor(c.place.width()) && c.place.height() == std::floor(c.place.height());
        // Only the size decides: a fractional place, or an item wholly clipped away, still expects
        // the image node.
        EXPECT_EQ(image_node, whole) << c.what;
        // QImage's comparison also looks at the format, so both are brought to one first; after
        // that no pixel may differ.
        EXPECT_EQ(ours.convertToFormat(QImage::Format_ARGB32), qts.convertToFormat(QImage::Format_ARGB32)) << c.what;
    }
    QQuickWindow::setGraphicsApi(api);
}

}  // namespace
}  // namespace qt_kit
