// The create-a-server dialog's difficulty: four options on a faint tray.
import QtQuick
import Torvane.Kit

Rectangle {
    id: tray
    radius: 14
    color: Qt.rgba(Kit.colours.text.r, Kit.colours.text.g, Kit.colours.text.b, 0.04)
    width: row.implicitWidth + 8; height: row.implicitHeight + 8
    Row {
        id: row
        x: 4; y: 4
        spacing: 4
        Repeater {
            model: { Kit.difficulty; Kit.revision; return Kit.difficulties() }
            Rectangle {
                objectName: modelData.id
                height: modelData.height
                width: label.implicitWidth + 2 * modelData.padding
                radius: modelData.radius
                color: modelData.fill || "transparent"
                activeFocusOnTab: true
                KitText {
                    id: label
                    anchors.centerIn: parent
                    block: modelData.label
                    color: hover.hovered && modelData.hoverText ? modelData.hoverText : modelData.label.colour
                }
                HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: Kit.click(modelData.id) }
            }
        }
    }
}
