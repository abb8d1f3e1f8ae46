// A flat-theme button from its description: fill, border, edge strips, label.
import QtQuick

Rectangle {
    id: root
    property var widget: ({})
    signal clicked()
    objectName: widget.id || ""
    height: widget.height || 34
    width: label.implicitWidth + 2 * (widget.paddingX || 14)
    radius: widget.radius || 0
    color: mouse.containsMouse && widget.wash !== undefined ? widget.wash : (widget.fill || "transparent")
    border.width: widget.borderWidth || 0
    border.color: widget.border || "transparent"
    opacity: mouse.pressed ? (widget.pressedOpacity || 1) : 1
    Repeater {
        model: root.widget.strips || []
        Rectangle {
            required property var modelData
            x: root.border.width
            width: root.width - 2 * x
            height: modelData.height
            y: modelData.top ? root.border.width : root.height - height - root.border.width
            color: modelData.colour
        }
    }
    Text {
        id: label
        objectName: root.objectName ? root.objectName + "-label" : ""
        anchors.centerIn: parent
        text: root.widget.label || ""
        font.family: root.widget.family || "Bricolage Grotesque"
        font.pixelSize: root.widget.fontSize || 15
        font.weight: root.widget.weight || 500
        color: mouse.containsMouse ? (root.widget.hoverText || "white") : (root.widget.text || "white")
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
