// The two keyboard focus rings around `target`: 4 px of the outer colour, then
// 1.5 px of the inner over it; only while keyboard navigation is on.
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
        color: rings.outer !== undefined ? rings.outer : "transparent"
        antialiasing: radius > 0
    }
    Rectangle {
        visible: rings.shown && rings.inner !== undefined
        anchors.fill: parent
        anchors.margins: -1.5
        radius: rings.radius > 0 ? rings.radius + 1.5 : 0
        color: rings.inner !== undefined ? rings.inner : "transparent"
        antialiasing: radius > 0
    }
}
