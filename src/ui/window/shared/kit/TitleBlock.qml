// Title over a detail or status line, both cut to one line: Widgets.rowTitleDetail / rowTitleStatus.
import QtQuick

Column {
    id: root
    property var widget: ({})
    property string name: ""
    // The width the lines are cut to; 0 leaves them whole.
    property real maxWidth: 0
    objectName: name
    WidgetText {
        objectName: root.name ? root.name + "-title" : ""
        widget: root.widget.title || ({})
        width: root.maxWidth > 0 ? Math.min(implicitWidth, root.maxWidth) : implicitWidth
    }
    Row {
        spacing: 6
        Rectangle {
            visible: root.widget.dot !== undefined
            objectName: root.widget.dot !== undefined && root.name ? root.name + "-dot" : ""
            width: 7
            height: 7
            radius: 3.5
            color: root.widget.dot !== undefined ? root.widget.dot : "transparent"
            anchors.verticalCenter: parent.verticalCenter
        }
        WidgetText {
            objectName: root.name ? root.name + "-detail" : ""
            widget: root.widget.detail || ({})
            // Cut to the same width as the title, the dot and its gap taken off.
            width: root.maxWidth > 0 ? Math.max(0, Math.min(implicitWidth, root.maxWidth - (root.widget.dot !== undefined ? 7 + 6 : 0)))
                                     : implicitWidth
        }
    }
}
