// A coloured tag: a square dot and the label on a faint fill of the colour.
import QtQuick
import Torvane.Kit

Rectangle {
    id: tag
    property string label
    property color tint: Kit.colours.text_muted
    readonly property var look: { Kit.revision; return Kit.tag(label, tint) }
    width: row.implicitWidth + 2 * look.padding
    height: look.height
    color: look.fill
    border.color: look.border
    border.width: look.borderWidth
    Row {
        id: row
        x: tag.look.padding
        anchors.verticalCenter: parent.verticalCenter
        spacing: tag.look.gap
        Rectangle { width: tag.look.dot; height: tag.look.dot; color: tag.look.dotColour; anchors.verticalCenter: parent.verticalCenter }
        KitText { block: tag.look.label; anchors.verticalCenter: parent.verticalCenter }
    }
}
