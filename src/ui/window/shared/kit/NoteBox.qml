// A one-line note with room for actions at its end: Widgets.noteBox.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    box: widget.box || ({})
    WidgetText {
        objectName: root.objectName ? root.objectName + "-message" : ""
        widget: root.widget.message || ({})
        width: Math.min(implicitWidth, root.width - root.pad.left - root.pad.right)
    }
}
