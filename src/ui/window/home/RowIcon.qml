// The square tile at a list row's start: the row's picture filling it, else
// the glass icon on a faint ink tile.
import QtQuick
import Torvane.Kit
import Torvane.Window

Rectangle {
    id: tile
    // The row's key: the tile is "{name}-icon", its picture "{name}-picture".
    property string name: ""
    property url picture: ""
    property string icon: ""
    property color ink: Kit.colours.text
    // Pixel art keeps its square pixels.
    property bool smoothPicture: true
    readonly property bool pictured: picture.toString() !== ""
    objectName: name !== "" ? name + "-icon" : ""
    width: 36
    height: 36
    radius: 9
    color: pictured ? "transparent" : Qt.rgba(ink.r, ink.g, ink.b, 0.08)
    // Qt Quick's clip keeps square corners: the picture rounds itself.
    RoundedPicture {
        objectName: tile.name !== "" && tile.pictured ? tile.name + "-picture" : ""
        anchors.fill: parent
        visible: tile.pictured
        radius: tile.radius
        source: tile.picture
        smooth: tile.smoothPicture
    }
    Icon {
        objectName: tile.name !== "" && !tile.pictured ? tile.name + "-" + tile.icon : ""
        anchors.centerIn: parent
        visible: !tile.pictured && tile.icon !== ""
        width: 17
        height: 17
        source: tile.icon !== "" ? "icons/glass/" + tile.icon + ".svg" : ""
        color: Qt.rgba(tile.ink.r, tile.ink.g, tile.ink.b, 0.55)
    }
}
