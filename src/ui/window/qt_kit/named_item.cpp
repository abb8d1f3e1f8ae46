/*
 * Searches depth-first in child order: a child is tested before its descendants, and its whole
 * subtree before its next sibling.
 */
#include "qt_kit/named_item.hpp"

namespace qt_kit {

QQuickItem* named_item(const QQuickItem& root, QStringView name, bool shown_only) {
    for (QQuickItem* child : root.childItems()) {
        if (shown_only && !child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (QQuickItem* found = named_item(*child, name, shown_only)) return found;
    }
    return nullptr;
}

}  // namespace qt_kit
