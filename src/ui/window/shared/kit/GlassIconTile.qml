// A square tile with one icon: Widgets.iconTile.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    KitIcon {
        objectName: root.objectName + "-icon"
        widget: root.widget.icon || ({})
        groupHovered: root.hovered
    }
}
