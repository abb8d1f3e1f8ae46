// A setting's label and description beside its control, the control wrapping
// below when narrow; the wide form stacks a full-width body under the label.
import QtQuick

KitBox {
    id: root
    property var spec: ({})
    property string description: ""
    default property alias control: controlRow.data
    box: spec.box || ({})
    implicitHeight: (spec.wide ? stack.implicitHeight : flow.implicitHeight) + pad.top + pad.bottom
    overlay: [
        Flow {
            id: flow
            visible: !root.spec.wide
            x: root.pad.left
            y: root.pad.top
            width: root.width - root.pad.left - root.pad.right
            spacing: root.box.gap || 0
            Column {
                id: labels
                objectName: root.objectName ? root.objectName + "-labels" : ""
                spacing: root.spec.labelColumn ? root.spec.labelColumn.gap : 4
                width: Math.max(root.spec.labelColumn ? root.spec.labelColumn.minWidth : 240,
                                flow.width - controlRow.width - flow.spacing)
                SpecText {
                    objectName: root.objectName ? root.objectName + "-title" : ""
                    spec: root.spec.title || ({})
                    width: parent.width
                }
                SpecText {
                    visible: root.spec.descriptionBox !== undefined
                    spec: Object.assign({}, root.spec.description || ({}), { text: root.description })
                    width: Math.min(parent.width, root.spec.descriptionBox ? root.spec.descriptionBox.width : 0)
                }
            }
            Row {
                id: controlRow
                visible: root.spec.hasControl === true
                spacing: root.spec.controlBox ? root.spec.controlBox.gap : 8
            }
        },
        Column {
            id: stack
            visible: root.spec.wide === true
            x: root.pad.left
            y: root.pad.top
            width: root.width - root.pad.left - root.pad.right
            spacing: root.box.gap || 0
            SpecText {
                spec: root.spec.title || ({})
                width: parent.width
            }
        }
    ]
}
