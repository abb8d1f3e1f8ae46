// A sidebar entry's name over its status line: Widgets.sidebarItemText.
import QtQuick

Column {
    id: root
    property var widget: ({})
    property string name: ""
    // Names for the status text and the swatch, where a caller finds them.
    property string statusName: ""
    property string swatchName: ""
    // The width the lines are cut to; 0 leaves them whole.
    property real maxWidth: 0
    readonly property bool hasSwatch: root.widget.swatch !== undefined
    objectName: name
    WidgetText {
        objectName: root.name ? root.name + "-name" : ""
        widget: root.widget.name || ({})
        width: root.maxWidth > 0 ? Math.min(implicitWidth, root.maxWidth) : implicitWidth
    }
    Row {
        spacing: 6
        Rectangle {
            objectName: root.hasSwatch ? root.swatchName : ""
            visible: root.hasSwatch
            width: 6
            height: 6
            color: root.hasSwatch ? root.widget.swatch : "transparent"
            anchors.verticalCenter: parent.verticalCenter
        }
        WidgetText {
            objectName: root.statusName
            widget: root.widget.status || ({})
            width: root.maxWidth > 0 ? Math.max(0, Math.min(implicitWidth, root.maxWidth - (root.hasSwatch ? 12 : 0)))
                                     : implicitWidth
        }
    }
}
