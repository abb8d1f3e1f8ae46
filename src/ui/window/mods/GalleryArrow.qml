// A step through the project page's gallery: a round button with a chevron,
// turned round when it steps back.
import QtQuick
import Torvane.Kit
import Torvane.Window

MouseArea {
    id: arrow
    property bool back: false
    signal activated()
    width: 32
    height: 32
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    onClicked: activated()
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: arrow.containsMouse ? Kit.colours.hover : Kit.colours.field
        border.color: Kit.colours.border
    }
    Icon {
        objectName: arrow.objectName !== "" ? arrow.objectName + "-icon" : ""
        anchors.centerIn: parent
        width: 16
        height: 16
        rotation: arrow.back ? 180 : 0
        source: "icons/chevron-right.svg"
        color: Kit.colours.text
    }
}
