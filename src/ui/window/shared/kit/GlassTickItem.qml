// A pick-list row with a tick at its end when checked: Widgets.tickItem.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    fadeLayer: widget.layer || null
    WidgetText {
        objectName: root.objectName + "-label"
        widget: root.widget.label || ({})
    }
    trailing: [
        KitIcon {
            visible: root.widget.tick !== undefined
            objectName: root.widget.tick ? root.objectName + "-tick" : ""
            widget: root.widget.tick || ({})
        }
    ]
}
