// A frosted panel: the glass layer first, its children on top.
import QtQuick
import Torvane.Window

Item {
    id: panel
    property real radius: 0
    // 0 regular, 1 strong
    property int kind: GlassLayer.Regular
    default property alias content: body.data

    GlassLayer {
        objectName: panel.objectName ? panel.objectName + "-layer" : ""
        anchors.fill: parent
        kind: panel.kind
        radius: panel.radius
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
