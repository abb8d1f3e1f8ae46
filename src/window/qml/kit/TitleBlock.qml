// Title over a detail or status line, both cut to one line: Widgets.rowTitleDetail / rowTitleStatus.
import QtQuick

Column {
    id: root
    property var spec: ({})
    property string name: ""
    // The width the lines are cut to; 0 leaves them whole.
    property real maxWidth: 0
    objectName: name
    SpecText {
        objectName: root.name ? root.name + "-title" : ""
        spec: root.spec.title || ({})
        width: root.maxWidth > 0 ? Math.min(implicitWidth, root.maxWidth) : implicitWidth
    }
    Row {
        spacing: 6
        Rectangle {
            visible: root.spec.dot !== undefined
            objectName: root.spec.dot !== undefined && root.name ? root.name + "-dot" : ""
            width: 7
            height: 7
            radius: 3.5
            color: root.spec.dot !== undefined ? root.spec.dot : "transparent"
            anchors.verticalCenter: parent.verticalCenter
        }
        SpecText {
            objectName: root.name ? root.name + "-detail" : ""
            spec: root.spec.detail || ({})
        }
    }
}
