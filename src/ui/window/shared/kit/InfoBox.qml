// An error on a card, marked by a danger strip over its left border and the info icon.
import QtQuick
import Torvane.Kit
import Torvane.Window

BlockCard {
    id: box
    property string message
    readonly property var info: { Kit.revision; return Kit.infoBox(message) }
    implicitHeight: Math.max(20, text.implicitHeight) + 2 * info.padding
    Rectangle {
        objectName: box.objectName ? box.objectName + "-strip" : ""
        x: -box.info.leftBorder; y: -2
        width: box.info.leftBorder; height: box.height + 4
        color: box.info.strip
    }
    Row {
        x: box.info.padding; y: box.info.padding
        width: box.width - 2 * box.info.padding
        spacing: box.info.gap
        Icon { width: 20; height: 20; source: box.info.icon; color: box.info.iconColour }
        KitText { id: text; objectName: box.objectName ? box.objectName + "-text" : ""; width: parent.width - 20 - box.info.gap; wrapMode: Text.Wrap; block: box.info.message }
    }
}
