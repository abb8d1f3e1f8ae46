// A sidebar entry's name over its status line: Widgets.sidebarItemText.
import QtQuick

Column {
    id: root
    property var widget: ({})
    property string name: ""
    // The width the lines are cut to; 0 leaves them whole.
    property real maxWidth: 0
    objectName: name
    WidgetText {
        objectName: root.name ? root.name + "-name" : ""
        widget: root.widget.name || ({})
        width: root.maxWidth > 0 ? Math.min(implicitWidth, root.maxWidth) : implicitWidth
    }
    Row {
        spacing: 6
        Rectangle {
            visible: root.widget.swatch !== undefined
            width: 6
            height: 6
            color: root.widget.swatch !== undefined ? root.widget.swatch : "transparent"
            anchors.verticalCenter: parent.verticalCenter
        }
        WidgetText { widget: root.widget.status || ({}) }
    }
}
