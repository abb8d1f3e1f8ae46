// A two-line option of a popover; a disabled one is dimmed and skipped by Tab.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    fadeLayer: spec.layer || null
    Column {
        width: root.width - root.pad.left - root.pad.right
        SpecText {
            objectName: root.objectName + "-title"
            spec: root.spec.title || ({})
            width: parent.width
        }
        SpecText {
            objectName: root.objectName + "-description"
            spec: root.spec.description || ({})
            width: Math.min(implicitWidth, parent.width)
        }
    }
}
