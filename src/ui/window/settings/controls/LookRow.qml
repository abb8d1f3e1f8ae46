// A settings row: the card with its edge strips, the title and description on
// the left, the control on the right, at least the row's minimum height.
// Inside the glass Settings page's sections (`settingsCards`) it is the kit's
// glass settings row instead: no card, 16 px in, the 15 px title over the
// 19.5 px description lines, the control 40 px right of a label column at
// least 240 px wide, or under it when the row is too narrow for both.
import QtQuick
import Torvane.Kit
import Torvane.Window

Item {
    id: root
    property var row: ({})
    property bool settingsCards: false
    readonly property var kit: { Themed.revision; return settingsCards && Kit.glass ? Widgets.settingRow("", true, true) : null }
    readonly property bool under: stacked || (kit !== null && width - 2 * padX - controlWidth - kit.box.gap < kit.labelColumn.minWidth)
    function restyled(block, style) {
        return style ? Object.assign({}, block, { family: style.family, size: style.size, weight: style.weight,
                                                  lineHeight: style.lineHeight }) : block
    }
    // Shown under the description (the background chooser's error line).
    property alias extra: extraColumn.data
    default property alias control: controlRow.data
    // The control under the labels, full width, for a control too wide to
    // leave the labels room beside it.
    property bool stacked: false
    readonly property real controlWidth: controlRow.implicitWidth
    readonly property real padX: kit ? kit.box.padding.left : row.paddingX || 16
    readonly property real padY: kit ? kit.box.padding.top : row.paddingY || 12
    readonly property real underGap: kit ? kit.box.rowGap : 10
    width: parent ? parent.width : 640
    implicitHeight: under ? labels.implicitHeight + underGap + controlRow.implicitHeight + 2 * padY
                  : Math.max(kit ? 0 : row.minHeight || 64, Math.max(labels.implicitHeight, controlRow.implicitHeight) + 2 * padY)
    height: implicitHeight

    Rectangle {
        visible: root.kit === null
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
        y: root.under ? root.padY : (root.height - height) / 2
        width: root.under ? root.width - 2 * root.padX
                          : root.width - 2 * root.padX - controlRow.width - (root.kit ? root.kit.box.gap : root.row.gap || 16)
        spacing: root.kit ? root.kit.labelColumn.gap : 4
        LookText {
            objectName: root.objectName ? root.objectName + "-title" : ""
            block: root.restyled(root.row.title || ({}), root.kit ? root.kit.title : null)
            width: parent.width
            // Whole lines: Qt gives the last line the font's own height.
            height: root.kit ? Math.max(lineCount, 1) * lineHeight : implicitHeight
        }
        LookText {
            objectName: root.objectName ? root.objectName + "-description" : ""
            visible: root.row.description !== undefined
            block: root.restyled(root.row.description || ({}), root.kit ? root.kit.description : null)
            width: root.kit ? Math.min(parent.width, root.kit.descriptionBox.width) : parent.width
            height: root.kit ? Math.max(lineCount, 1) * lineHeight : implicitHeight
        }
        Column {
            id: extraColumn
            width: parent.width
        }
    }
    Row {
        id: controlRow
        x: root.under ? root.padX : root.width - root.padX - width
        y: root.under ? labels.y + labels.height + root.underGap : (root.height - height) / 2
        spacing: 4
    }
}
