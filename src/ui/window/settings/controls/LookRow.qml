// A settings row: the card with its edge strips, the title and description on
// the left, the control on the right, at least the row's minimum height.
import QtQuick

Item {
    id: root
    property var row: ({})
    // Shown under the description (the background chooser's error line).
    property alias extra: extraColumn.data
    default property alias control: controlRow.data
    // The control under the labels, full width, for a control too wide to
    // leave the labels room beside it.
    property bool stacked: false
    readonly property real controlWidth: controlRow.implicitWidth
    readonly property real padX: row.paddingX || 16
    readonly property real padY: row.paddingY || 12
    width: parent ? parent.width : 640
    implicitHeight: stacked ? labels.implicitHeight + 10 + controlRow.implicitHeight + 2 * padY
                            : Math.max(row.minHeight || 64, Math.max(labels.implicitHeight, controlRow.implicitHeight) + 2 * padY)
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: root.row.radius || 0
        color: root.row.fill || "transparent"
        border.width: root.row.borderWidth || 0
        border.color: root.row.border || "transparent"
        Repeater {
            model: root.row.strips || []
            Rectangle {
                required property var modelData
                x: root.row.borderWidth || 0
                width: root.width - 2 * x
                height: modelData.height
                y: modelData.top ? (root.row.borderWidth || 0) : root.height - height - (root.row.borderWidth || 0)
                color: modelData.colour
            }
        }
    }
    Column {
        id: labels
        x: root.padX
        y: root.stacked ? root.padY : (root.height - height) / 2
        width: root.stacked ? root.width - 2 * root.padX
                            : root.width - 2 * root.padX - controlRow.width - (root.row.gap || 16)
        spacing: 4
        LookText {
            objectName: root.objectName ? root.objectName + "-title" : ""
            block: root.row.title || ({})
            width: parent.width
        }
        LookText {
            objectName: root.objectName ? root.objectName + "-description" : ""
            visible: root.row.description !== undefined
            block: root.row.description || ({})
            width: parent.width
        }
        Column {
            id: extraColumn
            width: parent.width
        }
    }
    Row {
        id: controlRow
        x: root.stacked ? root.padX : root.width - root.padX - width
        y: root.stacked ? labels.y + labels.height + 10 : (root.height - height) / 2
        spacing: 4
    }
}
