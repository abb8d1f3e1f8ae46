// A pick-list row with a tick at its end when checked: Widgets.tickItem.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    fadeLayer: spec.layer || null
    SpecText {
        objectName: root.objectName + "-label"
        spec: root.spec.label || ({})
    }
    trailing: [
        KitIcon {
            visible: root.spec.tick !== undefined
            objectName: root.spec.tick ? root.objectName + "-tick" : ""
            spec: root.spec.tick || ({})
        }
    ]
}
