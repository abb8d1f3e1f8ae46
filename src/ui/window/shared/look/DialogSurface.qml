// The surface dialogs sit on: a glass panel washed by the scrim (dark look
// only) and a faint ink.
import QtQuick
import Torvane.Window

GlassPanel {
    id: surface
    readonly property var washes: Glass.dialogWashes()
    default property alias body: content.data

    Repeater {
        model: surface.washes
        Rectangle {
            anchors.fill: parent
            radius: surface.radius
            color: modelData
        }
    }
    Item {
        id: content
        anchors.fill: parent
    }
}
