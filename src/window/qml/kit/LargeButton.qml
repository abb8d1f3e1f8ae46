// The frame's large button: Widgets.largeButton; `label` is its text block.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    property string label: ""
    box: spec.box || ({})
    plate: spec.plate || null
    fadeLayer: spec.layer || null
    SpecText {
        objectName: root.objectName + "-label"
        spec: Object.assign({}, root.spec.textStyle || ({}), { text: root.label })
    }
}
