// The launcher's logo mark from plain rectangles: Widgets.logoMark.
import QtQuick
import Torvane.Window

Item {
    id: root
    property real size: 16
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Repeater {
        model: { Widgets.revision; return Widgets.logoMark(root.size) }
        Rectangle {
            objectName: root.objectName + "-" + index
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            color: modelData.color
        }
    }
}
