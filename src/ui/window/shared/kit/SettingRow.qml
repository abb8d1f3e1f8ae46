// A setting's label and description beside its control, the control wrapping
// below when narrow; the wide form stacks a full-width body under the label.
import QtQuick

KitBox {
    id: root
    property var widget: ({})
    property string description: ""
    // The title's element id, where the row's own would not do.
    property string titleName: ""
    property bool titleHovered: false
    // Where a caller's element goes under the title, in place of the description's text.
    readonly property Item descriptionHolder: descriptionSlot
    readonly property real labelsWidth: labels.width
    default property alias control: controlRow.data
    box: widget.box || ({})
    implicitHeight: (widget.wide ? stack.implicitHeight : flow.implicitHeight) + pad.top + pad.bottom
    overlay: [
        Flow {
            id: flow
            visible: !root.widget.wide
            x: root.pad.left
            y: root.pad.top
            width: root.width - root.pad.left - root.pad.right
            spacing: root.box.gap || 0
            Column {
                id: labels
                objectName: root.objectName ? root.objectName + "-labels" : ""
                spacing: root.widget.labelColumn ? root.widget.labelColumn.gap : 4
                width: Math.max(root.widget.labelColumn ? root.widget.labelColumn.minWidth : 240,
                                flow.width - controlRow.width - flow.spacing)
                WidgetText {
                    objectName: root.titleName !== "" ? root.titleName : root.objectName ? root.objectName + "-title" : ""
                    widget: root.widget.title || ({})
                    hovered: root.titleHovered
                    width: parent.width
                }
                // A caller's element below stands in place of the description's text.
                WidgetText {
                    visible: root.widget.descriptionBox !== undefined && descriptionSlot.children.length === 0
                    widget: Object.assign({}, root.widget.description || ({}), { text: root.description })
                    width: Math.min(parent.width, root.widget.descriptionBox ? root.widget.descriptionBox.width : 0)
                }
                Item {
                    id: descriptionSlot
                    visible: children.length > 0
                    width: parent.width
                    height: childrenRect.height
                }
            }
            Row {
                id: controlRow
                visible: root.widget.hasControl === true
                spacing: root.widget.controlBox ? root.widget.controlBox.gap : 8
            }
        },
        Column {
            id: stack
            visible: root.widget.wide === true
            x: root.pad.left
            y: root.pad.top
            width: root.width - root.pad.left - root.pad.right
            spacing: root.box.gap || 0
            WidgetText {
                widget: root.widget.title || ({})
                width: parent.width
            }
        }
    ]
}
