// A button of the glass Mods page: quiet (ink wash), primary (the accent) or
// the danger text of a removal that is armed. A dimmed one has no listener.
import QtQuick
import Torvane.Kit
import Torvane.Window

Rectangle {
    id: root
    property string name: ""
    property string label: ""
    property bool primary: false
    property bool danger: false
    property bool active: true
    property real dimmed: 0.5
    property int size: 13
    signal clicked()

    objectName: name
    implicitWidth: text.implicitWidth + 28
    implicitHeight: 32
    radius: 10
    opacity: active ? 1 : dimmed
    readonly property color ink: Kit.colours.text
    color: primary ? Kit.colours.accent_fill
                   : mouse.containsMouse && active ? PageStyle.mods.button.hover.background : Qt.rgba(ink.r, ink.g, ink.b, 0.09)
    Text {
        id: text
        objectName: root.name + "-label"
        anchors.centerIn: parent
        text: root.label
        font.family: "Geist"
        font.pixelSize: root.size
        font.weight: Font.Medium
        color: root.danger ? Kit.colours.danger : root.primary ? Kit.colours.on_accent : Kit.colours.text
        renderType: Text.NativeRendering
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: root.active
        hoverEnabled: true
        cursorShape: root.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }
}
