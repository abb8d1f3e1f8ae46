// A menu row with its icon: Widgets.menuItem.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    fadeLayer: widget.layer || null
    KitIcon {
        objectName: root.objectName + "-icon"
        widget: root.widget.icon || ({})
    }
    WidgetText {
        objectName: root.objectName + "-label"
        widget: root.widget.label || ({})
        width: Math.min(implicitWidth, root.width - root.pad.left - root.pad.right - 17 - (root.box.gap || 0))
    }
}
