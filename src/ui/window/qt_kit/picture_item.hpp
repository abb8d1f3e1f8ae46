// A painted item that holds its picture once. Qt's painter node under the
// software renderer keeps a second, blank picture of the item's size as its
// texture, for as long as the item lives; in an unscaled window this item
// paints its own picture and a render node of its own draws it, just as the
// painter node would. Elsewhere, or once its size is not a whole number of
// pixels (the painter node stretches its picture then), it is Qt's painted
// item as is.
#pragma once

#include <QQuickPaintedItem>
#include <QRectF>

namespace qt_kit {

// The part of a `picture`-sized picture that covers `box` with the same shape,
// centred: a cover, cropped to the box's shape, never stretched.
QRectF cover(QSizeF picture, QSizeF box);

// No properties or signals of its own, so no meta-object of its own either.
class PictureItem : public QQuickPaintedItem {
public:
    using QQuickPaintedItem::QQuickPaintedItem;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    // Once Qt's painter node is made, it stays: it is never handed to our code.
    bool qt_node_ = false;
};

}  // namespace qt_kit
