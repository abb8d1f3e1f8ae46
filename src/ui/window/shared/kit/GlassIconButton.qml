// The square icon-only button: Widgets.iconButton.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    fadeLayer: widget.layer || null
    KitIcon {
        objectName: root.objectName + "-icon"
        widget: root.widget.icon || ({})
        groupHovered: root.hovered
    }
}
