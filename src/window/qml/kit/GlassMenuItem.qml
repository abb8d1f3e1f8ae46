// A menu row with its icon: Widgets.menuItem.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    fadeLayer: spec.layer || null
    KitIcon {
        objectName: root.objectName + "-icon"
        spec: root.spec.icon || ({})
    }
    SpecText {
        objectName: root.objectName + "-label"
        spec: root.spec.label || ({})
        width: Math.min(implicitWidth, root.width - root.pad.left - root.pad.right - 17 - (root.box.gap || 0))
    }
}
