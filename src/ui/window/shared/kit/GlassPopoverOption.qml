// A two-line option of a popover; a disabled one is dimmed and skipped by Tab.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    fadeLayer: widget.layer || null
    Column {
        width: root.width - root.pad.left - root.pad.right
        WidgetText {
            objectName: root.objectName + "-title"
            widget: root.widget.title || ({})
            width: parent.width
        }
        WidgetText {
            objectName: root.objectName + "-description"
            widget: root.widget.description || ({})
            width: Math.min(implicitWidth, parent.width)
        }
    }
}
