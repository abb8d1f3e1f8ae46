// The two keyboard focus rings around `target`: 4 px of the outer colour, the
// 1.5 px next to the edge in the inner; only while keyboard navigation is on.
// They lie outside the target's box, never over it, so a translucent row keeps
// its own look and its text stays readable.
import QtQuick
import Torvane.Window

Item {
    id: rings
    property Item target: parent
    property var outer: undefined
    property var inner: undefined
    property real radius: 0
    readonly property bool shown: target !== null && target.activeFocus && Widgets.keyboardNavigation
    anchors.fill: target
    z: -1
    Rectangle {
        visible: rings.shown && rings.outer !== undefined
        anchors.fill: parent
        anchors.margins: -4
        radius: rings.radius > 0 ? rings.radius + 4 : 0
        color: "transparent"
        // The inner ring covers the 1.5 px nearest the edge when it is drawn.
        border.width: rings.inner !== undefined ? 2.5 : 4
        border.color: rings.outer !== undefined ? rings.outer : "transparent"
        antialiasing: radius > 0
    }
    Rectangle {
        visible: rings.shown && rings.inner !== undefined
        anchors.fill: parent
        anchors.margins: -1.5
        radius: rings.radius > 0 ? rings.radius + 1.5 : 0
        color: "transparent"
        border.width: 1.5
        border.color: rings.inner !== undefined ? rings.inner : "transparent"
        antialiasing: radius > 0
    }
}
