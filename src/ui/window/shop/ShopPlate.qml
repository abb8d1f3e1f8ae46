// The player's name as other players see it, with a name tag's mark and its
// colour line, at the plate's scale.
import QtQuick
import Torvane.Window

Rectangle {
    id: plate
    property var plate: ({})
    property real plateScale: 1
    width: row.width + 16 * plateScale
    height: row.height + 6 * plateScale + (line.visible ? 2 : 0)
    color: "#66000000"

    Row {
        id: row
        x: 8 * plate.plateScale
        y: 3 * plate.plateScale
        spacing: 6 * plate.plateScale
        Text {
            objectName: plate.objectName !== "" ? plate.objectName + "-name" : ""
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: plate.plate.name || ""
            font.family: "Geist Mono"
            font.pixelSize: 13 * plate.plateScale
            color: "white"
            renderType: Text.NativeRendering
        }
        ShopMark {
            objectName: plate.objectName !== "" ? plate.objectName + "-mark" : ""
            visible: plate.plate.mark === true
            anchors.verticalCenter: parent.verticalCenter
            width: 16 * plate.plateScale
            height: 16 * plate.plateScale
            view: ShopView
            tag: plate.plate.tag || ""
            plateScale: plate.plateScale
        }
    }
    Rectangle {
        id: line
        objectName: plate.objectName !== "" ? plate.objectName + "-line" : ""
        visible: (plate.plate.line || "") !== ""
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2
        color: plate.plate.line || "transparent"
    }
}
