// A player's face filling its box, or, while there is none, the player icon
// centred in it at 60 % of the box in the muted text colour: the top bar's
// avatar and its menu rows draw a head this way. The box takes the palette's
// control colour (its user sets it).
import QtQuick
import Torvane.Kit
import Torvane.Window

Rectangle {
    id: box
    // The face's 512 hexadecimal digits; empty: the icon.
    property string pixels: ""
    // The player's id, when the face is one of the window's players': drawn
    // from the one enlargement all heads of that player share.
    property string player: ""
    property string headName: ""
    property string iconName: ""
    property real iconSize: Math.round(width * 0.6)
    property string iconSource: "icons/user.svg"
    property color iconColour: Kit.colours.text_muted
    height: width
    clip: true
    PlayerHead {
        id: face
        objectName: box.headName
        anchors.fill: parent
        radius: box.radius
        visible: shown
        pixels: box.pixels
        player: box.player
    }
    Icon {
        objectName: box.iconName
        anchors.centerIn: parent
        visible: !face.visible
        width: box.iconSize
        height: width
        source: box.iconSource
        color: box.iconColour
    }
}
