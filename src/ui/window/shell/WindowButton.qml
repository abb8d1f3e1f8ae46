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
    // Under the pointer: the close button's danger fill and its glyph in the
    // opaque surface colour, the others' hover fill.
    readonly property var hoverStyle: (closing ? PageStyle.titleBar.close
                                       : name === "window-maximize" ? PageStyle.titleBar.maximize
                                                                    : PageStyle.titleBar.minimize).hover
    readonly property color glyph: containsMouse && hoverStyle.text !== undefined ? hoverStyle.text
                                                                                  : Kit.colours.text_secondary
    onClicked: activated()

    Rectangle {
        objectName: button.name + "-hover"
        anchors.fill: parent
        visible: button.containsMouse
        color: button.hoverStyle.background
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
