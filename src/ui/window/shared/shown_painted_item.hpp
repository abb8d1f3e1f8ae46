// A painted item that paints only while it shows. Qt Quick paints a painted
// item whenever it is marked for a repaint, hidden or not, and the software
// renderer then keeps two window-sized copies of a full-window layer's
// picture (its own and its texture's): the closed menus, overlays and panels
// of a page held megabytes they never showed. Hidden, the item keeps what it
// had; shown, it paints in that same frame.
#pragma once

#include "qt_kit/picture_item.hpp"

namespace window {

// No properties or signals of its own, so no meta-object of its own either.
class ShownPaintedItem : public qt_kit::PictureItem {
public:
    using PictureItem::PictureItem;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override {
        // The repaint it was asked for waits: showing asks again.
        if (!isVisible()) return old;
        return PictureItem::updatePaintNode(old, data);
    }
    void itemChange(ItemChange change, const ItemChangeData& value) override {
        if (change == ItemVisibleHasChanged && value.boolValue) update();
        PictureItem::itemChange(change, value);
    }
};

}  // namespace window
