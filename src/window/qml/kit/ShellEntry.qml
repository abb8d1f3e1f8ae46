// A selectable entry, tab or chip of the frame: Widgets.selectableItem, tabButton, chipButton.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    box: spec.box || ({})
    plate: spec.plate || null
    fadeLayer: spec.layer || null
    SpecText {
        visible: root.spec.label !== undefined
        objectName: root.spec.label ? root.objectName + "-label" : ""
        spec: root.spec.label || ({})
    }
}
