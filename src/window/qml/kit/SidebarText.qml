// A sidebar entry's name over its status line: Widgets.sidebarItemText.
import QtQuick

Column {
    id: root
    property var spec: ({})
    property string name: ""
    // The width the lines are cut to; 0 leaves them whole.
    property real maxWidth: 0
    objectName: name
    SpecText {
        objectName: root.name ? root.name + "-name" : ""
        spec: root.spec.name || ({})
        width: root.maxWidth > 0 ? Math.min(implicitWidth, root.maxWidth) : implicitWidth
    }
    Row {
        spacing: 6
        Rectangle {
            visible: root.spec.swatch !== undefined
            width: 6
            height: 6
            color: root.spec.swatch !== undefined ? root.spec.swatch : "transparent"
            anchors.verticalCenter: parent.verticalCenter
        }
        SpecText { spec: root.spec.status || ({}) }
    }
}
