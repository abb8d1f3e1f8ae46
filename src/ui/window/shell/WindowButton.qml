// One of the title bar's three window buttons, its glyph drawn from lines.
import QtQuick
import Torvane.Kit
import Torvane.Window

MouseArea {
    id: button
    property string name
    property bool maximized: false
    signal activated()
    objectName: name
    width: 46
    hoverEnabled: true
    readonly property bool closing: name === "window-close"
    // The close glyph takes the look's surface colour on the danger fill,
    // opaque: the glass surface is a faint layer that would vanish on it.
    readonly property color glyph: closing && containsMouse
        ? Qt.rgba(Kit.colours.surface.r, Kit.colours.surface.g, Kit.colours.surface.b, 1)
        : Kit.colours.text_secondary
    onClicked: activated()

    Rectangle {
        anchors.fill: parent
        visible: button.containsMouse
        color: button.closing ? Kit.colours.danger : Kit.colours.hover
    }
    Item {
        objectName: button.name + "-glyph"
        width: 14
        height: 14
        anchors.centerIn: parent
        // minimize: a bar
        Rectangle {
            visible: button.name === "window-minimize"
            x: 2; y: 7; width: 10; height: 1
            color: button.glyph
        }
        // maximize: one square
        Rectangle {
            objectName: button.name === "window-maximize" ? "window-maximize-square" : ""
            visible: button.name === "window-maximize" && !button.maximized
            x: 2; y: 2; width: 10; height: 10
            color: "transparent"
            border.width: 1
            border.color: button.glyph
        }
        // restore: the back square's top and right edges, and a full front one
        Item {
            objectName: button.name === "window-maximize" ? "window-restore-squares" : ""
            visible: button.name === "window-maximize" && button.maximized
            anchors.fill: parent
            Rectangle { x: 4; y: 0; width: 10; height: 1; color: button.glyph }
            Rectangle { x: 13; y: 0; width: 1; height: 10; color: button.glyph }
            Rectangle {
                x: 1; y: 3; width: 10; height: 10
                color: "transparent"
                border.width: 1
                border.color: button.glyph
            }
        }
        Icon {
            visible: button.closing
            anchors.fill: parent
            source: "icons/close.svg"
            color: button.glyph
        }
    }
}
