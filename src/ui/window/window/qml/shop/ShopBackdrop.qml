// A card's two backdrop layers: the solid base of the look, then the slot's
// colour fading from `strength` at the top to 0.05 at nine tenths down.
import QtQuick
import Torvane.Kit

Item {
    id: backdrop
    property color colour: "#6b4bff"
    property real strength: 0.36
    property real radius: 20
    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        radius: backdrop.radius
        color: Kit.dark ? Qt.rgba(0x0a / 255, 0x09 / 255, 0x19 / 255, 0.84) : Qt.rgba(1, 1, 1, 0.86)
    }
    Rectangle {
        anchors.fill: parent
        radius: backdrop.radius
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(backdrop.colour.r, backdrop.colour.g, backdrop.colour.b, Math.max(0, Math.min(1, backdrop.strength))) }
            GradientStop { position: 0.9; color: Qt.rgba(backdrop.colour.r, backdrop.colour.g, backdrop.colour.b, 0.05) }
        }
    }
}
