// A square tile with one icon: Widgets.iconTile.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    KitIcon {
        objectName: root.objectName + "-icon"
        spec: root.spec.icon || ({})
        groupHovered: root.hovered
    }
}
