// The 2 px ring in the look's accent that marks a focused input; fills its parent.
import QtQuick
import Torvane.Window

Rectangle {
    anchors.fill: parent
    color: "transparent"
    border.width: Glass.accentOutlineWidth()
    border.color: Glass.accentOutlineColour()
}
