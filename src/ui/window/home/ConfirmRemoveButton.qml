// A row's armed remove, "Click again to remove": its second click is the
// caller's. Lit in the danger tint under the pointer.
import QtQuick
import Torvane.Kit
import Torvane.Window

Rectangle {
    id: button
    property string label: ""
    signal clicked()
    width: text.implicitWidth + 24
    height: 36
    radius: 10
    color: hover.hovered ? PageStyle.homeTabs.armedRemove.hover.background : "transparent"
    Text {
        id: text
        anchors.centerIn: parent
        text: button.label
        font.family: "Geist"
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Kit.colours.danger
        renderType: Text.NativeRendering
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: button.clicked() }
}
