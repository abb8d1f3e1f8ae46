// A one-line note with room for actions at its end: Widgets.noteBox.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    SpecText {
        objectName: root.objectName ? root.objectName + "-message" : ""
        spec: root.spec.message || ({})
        width: Math.min(implicitWidth, root.width - root.pad.left - root.pad.right)
    }
}
