// A one-line note with room for actions at its end: Widgets.noteBox.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    // The message's own name, where a caller reads it by one of its own.
    property string messageName: root.objectName ? root.objectName + "-message" : ""
    box: widget.box || ({})
    WidgetText {
        objectName: root.messageName
        widget: root.widget.message || ({})
        width: Math.min(implicitWidth, root.width - root.pad.left - root.pad.right - root.trailingRoom)
    }
}
