// The square icon-only button: Widgets.iconButton.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    fadeLayer: spec.layer || null
    KitIcon {
        objectName: root.objectName + "-icon"
        spec: root.spec.icon || ({})
        groupHovered: root.hovered
    }
}
